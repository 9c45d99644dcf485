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
    EXPECT_THAT(sent, ElementsAre("CA101 3 Paging Carer1: Go to Room 12 Patient  \r",
                                  "CA101 3 Cancelled: Room 12\r", "CA102 3 Cancelled: Room 12\r",
                                  "CA103 3 Cancelled: Room 12\r"));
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
