#include "EngineFixture.h"

#include "DbValue.h"

#include <QSqlQuery>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// What pagers are told and when, and what the log says of it: on a wall clock that steps, with
// cancellations that race a new call, under load, and across a restart.
class PageTruthTest : public EngineFixture {
protected:
    PageTruthTest() { room12 = addCallPoint("0130", "Room 12"); }

    // Room 12 linked to the group "Day" with the given pagers (cap codes 101, 102, ...).
    qint32 roomPagingGroup(int pagers, qint32 interval, qint32 maximumRepage) {
        const qint32 day = addGroup("Day", interval, maximumRepage);
        for (int p = 1; p <= pagers; ++p)
            addPager(p, "Carer" + QString::number(p), QString::number(100 + p), day);
        link(room12, day);
        return day;
    }

    // The last command each cap code received.
    QMap<QString, QString> lastWords() const {
        QMap<QString, QString> last;
        for (const QByteArray& written : pagerLine.writes) {
            const QString command = QString::fromLatin1(written);
            last[command.mid(2, command.indexOf(' ') - 2)] =
                command.mid(command.indexOf(" 3 ") + 3);
        }
        return last;
    }

    // Every page row as "user:state:reason".
    QStringList pageRows() const {
        QStringList rows;
        QSqlQuery query(database.db());
        query.exec("SELECT PagerUser, PageState, ifnull(PageNotSentReason, '') FROM "
                   "CallTransactionPagers ORDER BY ID");
        while (query.next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(query.value(0).toString(), query.value(1).toString(),
                             query.value(2).toString());
        return rows;
    }

    qint32 room12 = 0;
};

TEST_F(PageTruthTest, AWallClockSteppedBackAndForwardChangesNoPacingAndClosesNothing) {
    setSetting("DefaultWaitSecondsBetweenPages", 8);
    setSetting("WatchdogEnabled", 1);
    setSetting("WatchdogMinuteValue", 30);
    roomPagingGroup(1, 60, 100);
    startEngine();
    receive("NN0130\r");
    runTicks(5);
    clock.stepWall(-3600);
    runTicks(1);
    EXPECT_THAT(debugLines, Contains("The clock changed by -3600 s"));
    // A new call right after the step is paged within the spacing.
    const qint32 room13 = addCallPoint("0131", "Room 13");
    link(room13, 1);
    engine->loadCallPoints();
    receive("NN0131\r");
    runTicks(10);
    EXPECT_EQ(pagerLine.writes.size(), 2);
    clock.stepWall(7200);
    runTicks(1);
    EXPECT_THAT(debugLines, Contains("The clock changed by 7200 s"));
    // Two hours on the wall clock are seconds of elapsed time: both calls open, repeats on time.
    EXPECT_FALSE(engine->queue().Item(1).Closed());
    EXPECT_FALSE(engine->queue().Item(2).Closed());
    // The wall clock now reads an hour ahead of the elapsed time.
    runTicksUntil(3600 + 62);
    EXPECT_EQ(pagerLine.writes.size(), 3);
    // The watchdog closes the first call after thirty minutes of elapsed time, not before.
    while (!engine->queue().Item(1).Closed())
        runTicks(1);
    EXPECT_EQ(clock.elapsedMs() / 1000, 30 * 60 + 1);
    // The log's stamps are wall time; the duration is elapsed time.
    EXPECT_EQ(
        database.scalar("SELECT DurationSeconds FROM CallTransactions WHERE TransID = 1").toInt(),
        30 * 60 + 1);
}

TEST_F(PageTruthTest, TheLineRetriesAndAClosedCallsFiveSecondsCountElapsedTime) {
    roomPagingGroup(1, 600, 0);
    pagerLine.failOpen = true;
    startEngine();
    pagerLine.failOpen = false;
    clock.stepWall(-3600);
    runTicks(4);
    EXPECT_FALSE(pagerLine.isOpen());
    runTicks(1);
    EXPECT_TRUE(pagerLine.isOpen());
    receive("NN0130\r");
    runTicks(1);
    receive("NC0130\r");
    clock.stepWall(3600 * 2);
    runTicks(4);
    EXPECT_EQ(engine->queue().Count(), 1);
    EXPECT_TRUE(engine->tiles().Item(0).Visible());
    EXPECT_EQ(engine->tiles().Item(0).BackColor(), PageTileColor::Closed);
    runTicks(2);
    EXPECT_EQ(engine->queue().Count(), 0);
}

TEST_F(PageTruthTest, ACordPulledAgainDuringTheCancellationsLeavesEveryPagerWithTheNewCall) {
    setSetting("DefaultWaitSecondsBetweenPages", 8);
    roomPagingGroup(3, 600, 0);
    startEngine();
    receive("NN0130\r");
    runTicksUntil(30); // all three pagers reached
    receive("NC0130\r");
    runTicksUntil(41); // the first cancellation has gone
    receive("NN0130\r");
    runTicksUntil(200);
    EXPECT_EQ(lastWords().value("101"), "Paging Carer1: Go to Room 12 Patient  \r");
    EXPECT_EQ(lastWords().value("102"), "Paging Carer2: Go to Room 12 Patient  \r");
    EXPECT_EQ(lastWords().value("103"), "Paging Carer3: Go to Room 12 Patient  \r");
    receive("NC0130\r");
    runTicksUntil(300);
    for (const char* pager : {"101", "102", "103"})
        EXPECT_EQ(lastWords().value(pager), "Cancelled: Room 12\r");
}

TEST_F(PageTruthTest, ASkippedRepeatCountsNeitherAgainstTheLimitNorOnTheTile) {
    setSetting("DefaultWaitSecondsBetweenPages", 30);
    roomPagingGroup(3, 20, 1);
    startEngine();
    receive("NN0130\r");
    // Three first pages need 60 s; the repeat at 20 s reaches Carer1 only, and the other two get
    // theirs later instead of losing them.
    runTicksUntil(400);
    EXPECT_EQ(pagerLine.writes.count("CA101 3 Paging Carer1: Go to Room 12 Patient  \r"), 2);
    EXPECT_EQ(pagerLine.writes.count("CA102 3 Paging Carer2: Go to Room 12 Patient  \r"), 2);
    EXPECT_EQ(pagerLine.writes.count("CA103 3 Paging Carer3: Go to Room 12 Patient  \r"), 2);
    for (const QString& line : engine->tiles().Item(0).SubMessage().split('\r'))
        EXPECT_FALSE(line.endsWith(": ")) << line.toStdString();
}

TEST_F(PageTruthTest, AGroupWithoutPagersShowsNoLineOnTheTile) {
    link(room12, addGroup("Empty", 0, 5));
    startEngine();
    receive("NN0130\r");
    runTicks(3);
    EXPECT_EQ(engine->tiles().Item(0).SubMessage(), "No Active Pager Groups");
    EXPECT_EQ(engine->queue().Item(1).NumberOfTimesPaged(1), 0);
}

TEST_F(PageTruthTest, EveryPageRowSaysWhetherItLeftOrWhyNot) {
    setSetting("DefaultWaitSecondsBetweenPages", 30);
    setSetting("WatchdogEnabled", 1);
    setSetting("WatchdogMinuteValue", 1);
    roomPagingGroup(3, 600, 0);
    startEngine();
    receive("NN0130\r");
    runTicksUntil(61 + 1);
    EXPECT_THAT(pageRows(),
                ElementsAre("Carer1:1:", "Carer2:1:", "Carer3:2:closed by the watchdog"));
    EXPECT_EQ(database.scalar("SELECT DateTimePageLeft FROM CallTransactionPagers WHERE ID = 2")
                  .toString(),
              "2026-12-07 10:00:31");
}

TEST_F(PageTruthTest, ARepeatDroppedPastTheBoundIsLoggedAsNeverSent) {
    roomPagingGroup(1, 1, 1);
    startEngine();
    receive("NN0130\r");
    runTicks(1);
    // The line goes down and the FIFO fills before the repeat falls due.
    pagerLine.failOpen = true;
    pagerLine.close();
    for (int i = 0; i < clsQueue::Capacity; ++i)
        engine->pagerUnit().SendToPagerQueue("CA9 3 waiting\r");
    runTicks(2);
    EXPECT_THAT(pageRows(),
                ElementsAre("Carer1:1:", "Carer1:2:dropped past the bound of the page queue"));
}

TEST_F(PageTruthTest, AWatchdogOfNoMinutesIsSwitchedOff) {
    setSetting("WatchdogEnabled", 1);
    setSetting("WatchdogMinuteValue", 0);
    roomPagingGroup(1, 600, 0);
    startEngine();
    EXPECT_THAT(debugLines, Contains("The watchdog of 0 minutes is taken as switched off"));
    receive("NN0130\r");
    runTicks(120);
    EXPECT_FALSE(engine->queue().Item(1).Closed());
    EXPECT_EQ(pagerLine.writes.size(), 1);
}

TEST_F(PageTruthTest, ACallOpenWhenTheProgramStoppedIsResumedAsTheSameCall) {
    setSetting("WatchdogEnabled", 1);
    setSetting("WatchdogMinuteValue", 30);
    roomPagingGroup(1, 600, 0);
    const auto openRow = [this](const QString& code, qint64 secondsAgo) {
        database.execute("INSERT INTO CallTransactions (CallPointCode, CallPoint, CallStart, "
                         "CallCode) VALUES (?, 'Room 12', ?, 'NN')",
                         {code, DbValue::fromDateTime(Start.addSecs(-secondsAgo))});
        return database.scalar("SELECT last_insert_rowid()").toInt();
    };
    const qint32 old = openRow("0130", 31 * 60);
    const qint32 recent = openRow("0130", 90);
    database.execute("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, "
                     "PagerUser, DateTimePageSent, PageState) VALUES (?, 1, 'Day', 'Carer1', ?, 0)",
                     {recent, DbValue::fromDateTime(Start.addSecs(-80))});
    startEngine();
    ASSERT_EQ(engine->queue().Count(), 1);
    EXPECT_EQ(engine->queue().Item(1).TransactionID(), recent);
    EXPECT_EQ(engine->queue().Item(1).DatePageCreated(), Start.addSecs(-90));
    runTicks(1);
    EXPECT_EQ(pagerLine.writes.size(), 1);
    EXPECT_EQ(engine->tiles().Item(0).RunningTimeLine(),
              "Call length 1:32, resumed after a restart");
    receive("NC0130\r");
    EXPECT_EQ(rowCount("CallTransactions"), 2);
    EXPECT_EQ(
        database.scalar("SELECT DurationSeconds FROM CallTransactions WHERE TransID = ?", {recent})
            .toInt(),
        91);
    EXPECT_TRUE(
        database.scalar("SELECT CallEnd FROM CallTransactions WHERE TransID = ?", {old}).isNull());
    EXPECT_THAT(pageRows(), ElementsAre("Carer1:2:the program stopped", "Carer1:1:"));
}

TEST_F(PageTruthTest, ATimerThatRanLateSaysHowLate) {
    startEngine();
    engine->start();
    clock.advance(1);
    engine->tick();
    clock.advanceMs(4500);
    engine->tick();
    engine->stop();
    EXPECT_THAT(debugLines, Contains("The queue tick ran 3.5 s late"));
    EXPECT_FALSE(debugLines.join('\n').contains("scan ran"));
}

} // namespace
