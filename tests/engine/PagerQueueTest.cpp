#include "EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PagerQueueTest : public EngineFixture {
protected:
    PagerQueueTest() { room12 = addCallPoint("0130", "Room 12"); }
    qint32 room12 = 0;
};

// A press of a closed call is a new call (CallAfterCancelTest).
TEST_F(PagerQueueTest, APressOfAnOpenCallOnlyCountsIt) {
    startEngine();
    receive("NN0130\rNN0130\r");
    EXPECT_EQ(engine->queue().Count(), 1);
    EXPECT_EQ(engine->queue().Item(1).NumberOfTimesCallPointWasCalled(), 2);
    EXPECT_EQ(rowCount("CallTransactions"), 1);
}

TEST_F(PagerQueueTest, TheLogRowsCarryTheCallAndItsTimes) {
    startEngine();
    receive("NN0130\rNN0555\r");
    clock.advance(120);
    receive("NC0130\r");
    EXPECT_EQ(
        database.scalar("SELECT CallPointCode || '|' || CallPoint || '|' || CallCode || '|' "
                        "|| CallStart || '|' || CallEnd FROM CallTransactions WHERE TransID=1"),
        "0130|Room 12|NN|2026-12-07 10:00:00|2026-12-07 10:02:00");
    EXPECT_EQ(database.scalar("SELECT CallPoint FROM CallTransactions WHERE TransID = 2"), "");
}

TEST_F(PagerQueueTest, ACancelGoesToEveryActiveLinkedGroupWhetherPagedOrNot) {
    const qint32 late = addGroup("Late", 60, 0);
    scheduleGroup(late, QTime(10, 0, 30), QTime(23, 0));
    link(room12, late);
    link(room12, addGroup("Off", 60, 0, false));
    addPager(1, "Anna", "11", late);
    addPager(2, "Bob", "12", 2);
    startEngine();
    receive("NN0130\r");
    runTicks(2);
    EXPECT_THAT(pageTimes(), IsEmpty());
    clock.advance(60);
    engine->tick();
    const int paged = pageTimes().size();
    receive("NC0130\r");
    EXPECT_EQ(paged, 1);
    EXPECT_EQ(engine->pageFIFO().Count() + commandsSent().size(), 2);
    EXPECT_TRUE(engine->pageFIFO().pokeQueue().contains("CA11 3 Cancelled: Room 12\r") ||
                commandsSent().contains("CA11 3 Cancelled: Room 12\r"));
}

TEST_F(PagerQueueTest, ACancelWithoutACallDoesNothingButItsDebugLine) {
    link(room12, addGroup("Night", 60, 0));
    addPager(1, "Anna", "11", 1);
    startEngine();
    receive("NC0130\r");
    EXPECT_EQ(engine->pageFIFO().Count(), 0);
    EXPECT_TRUE(debugLines.last().startsWith("Removing: 0130 - "));
}

TEST_F(PagerQueueTest, ACallRemovedByHandIsCancelledAsFromTheCallPoint) {
    link(room12, addGroup("Night", 600, 0));
    addPager(1, "Anna", "11", 1);
    startEngine();
    receive("NN0130\r");
    runTicks(1);
    const qint64 callId = engine->queue().Item(1).CallId();
    EXPECT_TRUE(engine->removeCall(callId));
    EXPECT_FALSE(engine->removeCall(callId));
    EXPECT_FALSE(engine->removeCall(callId + 1));
    EXPECT_EQ(engine->pageFIFO().pokeQueue(), "CA11 3 Cancelled: Room 12\r,");
}

TEST(clsPagerQueueItem, TheRepeatScheduleIsCountedFromTheCreation) {
    const qint64 created = 5000;
    clsPagerQueueItem item;
    item.setCreated(QDateTime(QDate(2026, 12, 7), QTime(10, 0)), created);
    EXPECT_EQ(item.secondsSinceLastPage(5, 60, created), 60);
    item.incrementNumberOfTimesPaged(5);
    EXPECT_EQ(item.secondsSinceLastPage(5, 60, created + 42000), 42);
    item.incrementNumberOfTimesPaged(5);
    EXPECT_EQ(item.secondsSinceLastPage(5, 60, created + 100000), 40);
    EXPECT_EQ(item.NumberOfTimesPaged(6), 0);
    // Far beyond a 16-bit product: no overflow.
    for (int i = 0; i < 100; ++i)
        item.incrementNumberOfTimesPaged(5);
    EXPECT_EQ(item.secondsSinceLastPage(5, 3600, created), -101LL * 3600);
}

TEST(clsPagerQueueItem, AResumedCallKeepsItsStartButIsDueAgainFromNow) {
    clsPagerQueueItem item;
    item.setCreated(QDateTime(QDate(2026, 12, 7), QTime(10, 0)), 1000);
    item.setResumed(181000);
    EXPECT_EQ(item.AgeMs(181000), 180000);
    EXPECT_EQ(item.secondsSinceLastPage(5, 60, 181000), 60);
    item.incrementNumberOfTimesPaged(5);
    EXPECT_EQ(item.secondsSinceLastPage(5, 60, 182000), 1);
    item.setClosed(QDateTime(QDate(2026, 12, 7), QTime(10, 4)), 241000);
    EXPECT_EQ(item.DurationSeconds(300000), 240);
}

} // namespace
