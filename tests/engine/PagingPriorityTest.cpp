#include "EngineFixture.h"

#include <algorithm>

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Le;

namespace {

// New calls go ahead of the repeat pages of older ones; the FIFO never fills with repeats.
class PagingPriorityTest : public EngineFixture {
protected:
    // Runs a tick a second until the clock reads that many seconds after the start, noting the
    // second at which each command left.
    void runRecording(qint64 until) {
        while (Start.secsTo(clock.now()) < until) {
            const qsizetype before = pagerLine.writes.size();
            runTicks(1);
            for (qsizetype i = before; i < pagerLine.writes.size(); ++i)
                sentAt << std::pair{Start.secsTo(clock.now()),
                                    QString::fromLatin1(pagerLine.writes.at(i))};
        }
    }

    // The second at which the first command containing the text left; -1 when none did.
    qint64 firstSent(const QString& text) const {
        for (const auto& [second, command] : sentAt) {
            if (command.contains(text))
                return second;
        }
        return -1;
    }

    QList<std::pair<qint64, QString>> sentAt;
};

TEST_F(PagingPriorityTest, EveryNewCallsFirstPageLeavesWithinTenSecondsBehindTenRepeatingCalls) {
    setSetting("DefaultWaitSecondsBetweenPages", 8);
    const qint32 day = addGroup("Day", 60, 1000);
    for (int p = 1; p <= 4; ++p)
        addPager(p, "Carer" + QString::number(p), QString::number(100 + p), day);
    for (int c = 1; c <= 10; ++c)
        link(addCallPoint(QString::asprintf("%04d", c), QString::asprintf("Room %02d", c)), day);
    startEngine();

    QList<qint64> waits;
    for (int c = 1; c <= 10; ++c) {
        const qint64 codeAt = Start.secsTo(clock.now());
        receive(QString::asprintf("NN%04d\r", c).toLatin1());
        runRecording(codeAt + 40);
        waits << firstSent(QString::asprintf("Go to Room %02d ", c)) - codeAt;
    }
    // Ten calls active, repeats due every minute for forty pagers: new calls still go first.
    runRecording(Start.secsTo(clock.now()) + 600);
    RecordProperty("LongestFirstPageWaitSeconds",
                   static_cast<int>(*std::max_element(waits.cbegin(), waits.cend())));
    EXPECT_THAT(waits, Each(Le(10)));
    EXPECT_THAT(waits, Each(::testing::Ge(1)));
    // At most one command of a call per pager waits: forty, never more.
    EXPECT_LE(engine->pageFIFO().Count(), 40);
    // Every command that left was logged, and no repeat was logged that never queued.
    EXPECT_EQ(rowCount("CallTransactionPagers"), sentAt.size() + engine->pageFIFO().Count());
}

TEST_F(PagingPriorityTest, ACancelledCallsWaitingPagesAreWithdrawnAndItsCancellationGoesOut) {
    setSetting("DefaultWaitSecondsBetweenPages", 30);
    const qint32 day = addGroup("Day", 600, 0);
    for (int p = 1; p <= 3; ++p)
        addPager(p, "Carer" + QString::number(p), QString::number(100 + p), day);
    link(addCallPoint("0130", "Room 12"), day);
    startEngine();
    receive("NN0130\r");
    runRecording(2);
    receive("NC0130\r");
    runRecording(200);
    QStringList sent;
    for (const auto& [second, command] : sentAt)
        sent << command;
    // Only the pager that was reached hears of the cancellation; the withdrawn pages are logged
    // as never sent.
    EXPECT_THAT(sent, ElementsAre("CA101 3 Paging Carer1: Go to Room 12 Patient  \r",
                                  "CA101 3 Cancelled: Room 12\r"));
    EXPECT_EQ(database
                  .scalar("SELECT group_concat(PagerUser || ':' || PageState || ':' || "
                          "ifnull(PageNotSentReason, ''), ',') FROM CallTransactionPagers")
                  .toString(),
              "Carer1:1:,Carer2:2:withdrawn at the cancellation,"
              "Carer3:2:withdrawn at the cancellation");
}

TEST_F(PagingPriorityTest, ACallEveryFifteenSecondsReachesSomeoneWithinTenSecondsOfItsCode) {
    setSetting("DefaultWaitSecondsBetweenPages", 8);
    const qint32 day = addGroup("Day", 20, 1000);
    for (int p = 1; p <= 4; ++p)
        addPager(p, "Carer" + QString::number(p), QString::number(100 + p), day);
    for (int c = 1; c <= 6; ++c)
        link(addCallPoint(QString::asprintf("%04d", c), QString::asprintf("Room %02d", c)), day);
    startEngine();
    QList<qint64> codesAt;
    for (int c = 1; c <= 6; ++c) {
        codesAt << Start.secsTo(clock.now());
        receive(QString::asprintf("NN%04d\r", c).toLatin1());
        runRecording(codesAt.last() + 15);
    }
    runRecording(codesAt.last() + 60);
    QList<qint64> waits;
    QStringList shown;
    for (int c = 1; c <= 6; ++c) {
        waits << firstSent(QString::asprintf("Go to Room %02d ", c)) - codesAt.at(c - 1);
        shown << QString::number(waits.last());
    }
    RecordProperty("FirstPageWaitsSeconds", shown.join(',').toStdString());
    EXPECT_THAT(waits, Each(::testing::AllOf(::testing::Ge(1), Le(10))));
}

TEST_F(PagingPriorityTest, ACustomPageToTwelvePagersHoldsANewCallBackByAtMostOneSpacing) {
    setSetting("DefaultWaitSecondsBetweenPages", 8);
    const qint32 all = addGroup("All staff", 600, 0);
    for (int p = 1; p <= 12; ++p)
        addPager(p, "Carer" + QString::number(p), QString::number(100 + p), all);
    const qint32 night = addGroup("Night", 600, 0);
    addPager(20, "Anna", "200", night);
    link(addCallPoint("0130", "Room 12"), night);
    startEngine();
    bool ignored = false;
    engine->queue().Add("-1", 1, "Fire drill at 3", all, "NN", ignored);
    runRecording(3);
    const qint64 codeAt = Start.secsTo(clock.now());
    receive("NN0130\r");
    runRecording(codeAt + 30);
    const qint64 wait = firstSent("Go to Room 12") - codeAt;
    RecordProperty("FirstPageWaitBehindCustomPageSeconds", static_cast<int>(wait));
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 8 + 1);
}

TEST_F(PagingPriorityTest, BracesInANameArePagedAndShownUnchanged) {
    link(addCallPoint("0130", "Room {2} {0}"), addGroup("Night {1}", 600, 0));
    addPager(7, "Anna {0}", "123", 1);
    startEngine();
    receive("NN0130\r");
    runRecording(3);
    ASSERT_EQ(sentAt.size(), 1);
    EXPECT_EQ(sentAt.at(0).second, "CA123 3 Paging Anna {0}: Go to Room {2} {0} Patient  \r");
    const PageTile& tile = engine->tiles().Item(engine->tiles().FindPageTile("130"));
    EXPECT_EQ(tile.SubMessage(), "Paged group 'Night {1}': Anna {0}");
}

} // namespace
