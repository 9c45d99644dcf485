#include "EngineFixture.h"

#include "FormatMessage.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class QueueTickTest : public EngineFixture {
protected:
    QueueTickTest() {
        mary = addResident("Mary", "Smith");
        room12 = addCallPoint("0130", "Room 12", mary);
    }

    // Room 12 linked to the group "Night staff" with Anna's pager (cap code 123), and a call from
    // Room 12 on a started engine.
    void callRoom12PagingAnna(qint32 interval, qint32 maximumRepage) {
        link(room12, addGroup("Night staff", interval, maximumRepage));
        addPager(7, "Anna", "123", 1);
        startEngine();
        receive("NN0130\r");
    }

    const PageTile& tileOf(const QString& number) {
        const int index = engine->tiles().FindPageTile(number);
        EXPECT_GE(index, 0);
        return engine->tiles().Item(index);
    }

    qint32 mary = 0;
    qint32 room12 = 0;
};

TEST_F(QueueTickTest, AGroupIsPagedAtOnceThenAtEachIntervalUpToItsLimit) {
    callRoom12PagingAnna(60, 2);
    runTicksUntil(300);
    EXPECT_THAT(pageTimes(), ElementsAre(1, 60, 120));
    EXPECT_THAT(pagedTexts(),
                ElementsAre("CA123 3 Paging Anna: Go to Room 12 Patient Mary Smith\r",
                            "CA123 3 Paging Anna: Go to Room 12 Patient Mary Smith\r",
                            "CA123 3 Paging Anna: Go to Room 12 Patient Mary Smith\r"));
}

TEST_F(QueueTickTest, ACancelStopsTheRepeatsPagesTheCancellationAndDropsTheCall) {
    callRoom12PagingAnna(60, 2);
    runTicksUntil(90);
    receive("NC0130\r");
    runTicksUntil(94);
    EXPECT_EQ(tileOf("130").BackColor(), PageTileColor::Closed);
    EXPECT_EQ(tileOf("130").RunningTimeLine(), "Cancelled");
    runTicks(1);
    EXPECT_EQ(engine->tiles().FindPageTile("130"), -1);
    EXPECT_EQ(engine->queue().Count(), 1);
    runTicks(1);
    EXPECT_EQ(engine->queue().Count(), 0);
    runTicksUntil(300);
    EXPECT_THAT(pageTimes(), ElementsAre(1, 60));
    EXPECT_EQ(pagedTexts().last(), "CA123 3 Cancelled: Room 12\r");
    EXPECT_EQ(database.scalar("SELECT count(*) FROM CallTransactions WHERE CallEnd IS NOT NULL"),
              1);
}

TEST_F(QueueTickTest, ATileWhoseCallIsNoLongerQueuedIsFreedByTheTick) {
    callRoom12PagingAnna(60, 2);
    runTicks(2);
    // As a drop that happens after the tile's refresh leaves it.
    PageTile& orphan = engine->tiles().Item(engine->tiles().GetPageTile("999"));
    orphan.setVisible(true);
    runTicks(1);
    EXPECT_EQ(engine->tiles().FindPageTile("999"), -1);
    EXPECT_NE(engine->tiles().FindPageTile("130"), -1);
}

TEST_F(QueueTickTest, AnIntervalOfZeroPagesEveryTickUntilTheLimit) {
    callRoom12PagingAnna(0, 3);
    runTicks(10);
    EXPECT_THAT(pageTimes(), ElementsAre(1, 2, 3, 4));
}

TEST_F(QueueTickTest, GroupsFollowTheirOwnSchedulesAndEachPageAddsALineToTheTile) {
    link(room12, addGroup("Night staff", 30, 1));
    link(room12, addGroup("Day staff", 120, 1));
    addPager(7, "Anna", "1", 1);
    addPager(8, "", "2", 1);
    addPager(9, "Bob", "3", 2);
    startEngine();
    receive("NN0130\r");
    runTicks(1);
    EXPECT_EQ(tileOf("130").SubMessage(),
              "Paged group 'Night staff': Anna, #8\rPaged group 'Day staff': Bob");
    EXPECT_EQ(tileOf("130").BackColor(), PageTileColor::PageSent);
    runTicksUntil(200);
    EXPECT_THAT(pageTimes("Anna"), ElementsAre(1, 30));
    EXPECT_THAT(pageTimes("Bob"), ElementsAre(1, 120));
    runTicks(1);
    EXPECT_EQ(tileOf("130").BackColor(), PageTileColor::InfoBackground);
}

TEST_F(QueueTickTest, AGroupThatTurnsActiveLateCatchesUpOnePagePerTick) {
    const qint32 group = addGroup("Night staff", 10, 5);
    scheduleGroup(group, QTime(10, 0, 35), QTime(23, 0));
    link(room12, group);
    addPager(7, "Anna", "123", group);
    startEngine();
    receive("NN0130\r");
    runTicksUntil(34);
    EXPECT_THAT(pageTimes(), IsEmpty());
    EXPECT_EQ(tileOf("130").SubMessage(), "No Active Pager Groups");
    runTicksUntil(55);
    // Pages 1 to 4 were due at 0, 10, 20 and 30 s: one per tick from 35 s; then on schedule.
    EXPECT_THAT(pageTimes(), ElementsAre(35, 36, 37, 38, 40, 50));
}

TEST_F(QueueTickTest, ACustomPageGoesToItsGroupOutsideTheScheduleAndClosesAfterTenSeconds) {
    const qint32 group = addGroup("Night staff", 4, 9);
    scheduleGroup(group, QTime(22, 0), QTime(23, 0));
    addPager(7, "Anna", "123", group);
    startEngine();
    bool ignored = false;
    ASSERT_TRUE(engine->queue().Add("-1", 1, "Fire drill at 3", group, "NN", ignored));
    runTicksUntil(30);
    EXPECT_THAT(pageTimes(), ElementsAre(1, 4, 8));
    EXPECT_EQ(pagedTexts().first(), "CA123 3 Fire drill at 3\r");
    EXPECT_EQ(database.scalar("SELECT CallPoint FROM CallTransactions"), "<custom page>");
    EXPECT_EQ(engine->queue().Count(), 0);
}

TEST_F(QueueTickTest, TheWatchdogClosesAForgottenCallWithoutACancellationPage) {
    setSetting("WatchdogEnabled", 1);
    setSetting("WatchdogMinuteValue", 1);
    callRoom12PagingAnna(600, 0);
    runTicksUntil(60);
    EXPECT_FALSE(engine->queue().Item(1).DatePageClosed().isValid());
    runTicks(1);
    EXPECT_EQ(engine->queue().Item(1).DatePageClosed(), Start.addSecs(61));
    runTicksUntil(67);
    EXPECT_EQ(engine->queue().Count(), 0);
    EXPECT_EQ(pagedTexts().size(), 1);
    EXPECT_EQ(database.scalar("SELECT CallEnd FROM CallTransactions"), "2026-12-07 10:01:01");
}

TEST_F(QueueTickTest, ACallWithoutLinkedActiveGroupsIsShownButPagedToNobody) {
    link(room12, addGroup("Disabled", 0, 5, false));
    addPager(7, "Anna", "123", 1);
    startEngine();
    receive("NN0130\rNN0555\r");
    runTicks(3);
    EXPECT_THAT(pageTimes(), IsEmpty());
    EXPECT_EQ(tileOf("130").Message(), "Respond to Room 12: Mary Smith");
    EXPECT_EQ(tileOf("555").Message(), "Respond to :  ");
    EXPECT_EQ(tileOf("555").SubMessage(), "No Active Pager Groups");
}

TEST_F(QueueTickTest, AGroupThatCannotBeReadIsSkippedAndTheOthersArePaged) {
    const qint32 broken = addGroup("Broken", 0, 0);
    database.execute("UPDATE PagerGroup SET IsScheduled = NULL WHERE ID = ?", {broken});
    link(room12, broken);
    link(room12, addGroup("Night staff", 60, 0));
    addPager(7, "Anna", "123", 2);
    addPager(8, "Zed", "999", broken);
    startEngine();
    receive("NN0130\r");
    runTicks(2);
    EXPECT_THAT(pageTimes("Anna"), ElementsAre(1));
    EXPECT_THAT(pageTimes("Zed"), IsEmpty());
}

TEST_F(QueueTickTest, PagesAreLoggedAlsoWhenThePagerPortIsClosed) {
    pagerLine.failOpen = true;
    link(room12, addGroup("Night staff", 60, 0));
    addPager(7, "Anna", "123", 1);
    addPager(8, "Bob", "124", 1);
    startEngine();
    receive("NN0130\r");
    runTicks(3);
    EXPECT_EQ(rowCount("CallTransactionPagers"), 2);
    EXPECT_THAT(commandsSent(), IsEmpty());
}

TEST(FormatMessage, FillsEveryPlaceholderInOrderAndLeavesOtherCasesAlone) {
    const MessageFields fields{"130", "Room 12", "Night", "Anna", "7", "2", "Mary", "Smith"};
    EXPECT_EQ(FormatPagerMessage("%C#|%CN|%PG|%PU|%P#|%PC|%RF|%RS|%cn|%pu", fields),
              "130|Room 12|Night|Anna|7|2|Mary|Smith|%cn|%pu");
    EXPECT_EQ(FormatPagerMessage("Paging %PU: Go to %CN Patient %RF %RS", fields),
              "Paging Anna: Go to Room 12 Patient Mary Smith");
    // A value put in for one token is never filled again.
    EXPECT_EQ(FormatPagerMessage("%CN", {"", "%RF's room", "", "", "", "", "Mary", ""}),
              "%RF's room");
    EXPECT_EQ(
        FormatPagerMessage("Go to %CN %PU", {"", "Room {2} {1}%PU", "", "Anna", "", "", "", ""}),
        "Go to Room {2} {1}%PU Anna");
    EXPECT_EQ(FormatPagerMessage("%%PU%P", fields), "%Anna%P");
    EXPECT_EQ(FormatMessage("%C# %CN %PU %RF %RS", "130", "Room 12", "Mary", "Smith"),
              "130 Room 12 %PU Mary Smith");
}

TEST_F(QueueTickTest, PageCountIsThePagesOfThisCallToTheGroupIncludingThisOne) {
    setSetting("MessagePager", "%PG page %PC for %C# to #%P#");
    callRoom12PagingAnna(0, 1);
    runTicks(3);
    EXPECT_THAT(pagedTexts(), ElementsAre("CA123 3 Night staff page 1 for 130 to #7\r",
                                          "CA123 3 Night staff page 2 for 130 to #7\r"));
}

} // namespace
