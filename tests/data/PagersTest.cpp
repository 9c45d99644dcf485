#include "DatabaseError.h"
#include "TestDatabase.h"
#include "clsPagerGroups.h"
#include "clsPagers.h"

#include <gtest/gtest.h>

namespace {

class PagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        pagers.Init(t.db());
        groups.Init(t.db());
    }
    void storePager(int number, int group, bool enabled) {
        t.execute("INSERT INTO Pagers (Number, PagerGroupID, Enabled) VALUES (?, ?, ?)",
                  {number, group, enabled ? 1 : 0});
    }
    QList<int> loadedNumbers() {
        QList<int> numbers;
        for (int i = 0; i < pagers.Count(); ++i)
            numbers << pagers.Items(i).Number();
        return numbers;
    }

    TestDatabase t;
    clsPagers pagers;
    clsPagerGroups groups;
};

TEST_F(PagersTest, LoadFiltersByGroupAndEnabledInDatabaseOrder) {
    storePager(30, 3, true);
    storePager(10, 1, true);
    storePager(31, 3, false);
    storePager(11, 1, false);
    EXPECT_EQ(pagers.Load(), 4);
    EXPECT_EQ(loadedNumbers(), QList<int>({30, 10, 31, 11}));
    EXPECT_EQ(pagers.Load(3, false), 2);
    EXPECT_EQ(loadedNumbers(), QList<int>({30, 31}));
    EXPECT_EQ(pagers.Load(3, true), 1);
    EXPECT_EQ(loadedNumbers(), QList<int>({30}));
    EXPECT_EQ(pagers.Load(-1, true), 2);
    EXPECT_EQ(loadedNumbers(), QList<int>({30, 10}));
    EXPECT_EQ(pagers.Load(0, false), 0);
}

TEST_F(PagersTest, ANewPagerIsDisabledWithCapCodeZero) {
    pagers.Load();
    const int index = pagers.Add(12, 3);
    EXPECT_EQ(index, 0);
    clsPager& p = pagers.Items(index);
    EXPECT_EQ(p.Number(), 12);
    EXPECT_EQ(p.PagerGroupID(), 3);
    EXPECT_EQ(p.CapCode(), "0");
    EXPECT_EQ(p.UserName(), "");
    EXPECT_FALSE(p.HasUserName());
    EXPECT_EQ(p.Description(), "");
    EXPECT_FALSE(p.CanRecieveSystemMsgs());
    EXPECT_FALSE(p.Enabled());
    EXPECT_GT(p.ID(), 0);
}

TEST_F(PagersTest, AddReloadsEveryPagerEvenAfterAFilteredLoad) {
    storePager(10, 1, true);
    pagers.Load(1, true);
    EXPECT_EQ(pagers.Add(20, 2), 1);
    EXPECT_EQ(pagers.Count(), 2);
    EXPECT_EQ(loadedNumbers(), QList<int>({10, 20}));
}

TEST_F(PagersTest, EditsAreSavedForEveryRow) {
    storePager(10, 1, false);
    storePager(11, 1, false);
    pagers.Load();
    pagers.Items(0).setUserName("  ");
    EXPECT_FALSE(pagers.SelectedItem().HasUserName());
    pagers.Items(0).setUserName(" Nurse O'Brien ");
    EXPECT_TRUE(pagers.SelectedItem().HasUserName());
    pagers.Items(1).setCapCode("1234567");
    pagers.Items(1).setEnabled(true);
    pagers.Items(1).setCanRecieveSystemMsgs(true);
    pagers.Save();
    pagers.Load(-1, true);
    ASSERT_EQ(pagers.Count(), 1);
    EXPECT_EQ(pagers.SelectedItem().CapCode(), "1234567");
    EXPECT_TRUE(pagers.SelectedItem().CanRecieveSystemMsgs());
    EXPECT_EQ(t.scalar("SELECT UserName FROM Pagers WHERE Number = 10").toString(),
              " Nurse O'Brien ");
}

TEST_F(PagersTest, IndexOfNumberHonoursTheGroup) {
    storePager(12, 1, true);
    storePager(14, 3, true);
    storePager(12, 3, true);
    pagers.Load();
    EXPECT_EQ(pagers.IndexOfNumber(12), 0);
    EXPECT_EQ(pagers.IndexOfNumber(12, 3), 2);
    EXPECT_EQ(pagers.SelectedItem().PagerGroupID(), 3);
    EXPECT_LT(pagers.IndexOfNumber(14, 1), 0);
    EXPECT_LT(pagers.IndexOfNumber(99), 0);
    EXPECT_EQ(pagers.IndexOfID(pagers.Items(1).ID()), 1);
    EXPECT_EQ(pagers.ItemsByID(pagers.Items(2).ID()).Number(), 12);

    pagers.Clear();
    EXPECT_EQ(pagers.IndexOfNumber(12, 3), -1);
}

TEST_F(PagersTest, RemoveDeletesOnlyThePager) {
    storePager(10, 1, true);
    storePager(11, 1, true);
    pagers.Load(1, true);
    EXPECT_TRUE(pagers.Remove(pagers.Items(0).ID()));
    EXPECT_EQ(loadedNumbers(), QList<int>({11}));
}

TEST_F(PagersTest, ANewGroupIsDisabledUnscheduledAndReadsItsDefaults) {
    groups.Load();
    const qint32 id = groups.Add("Group 'B'");
    EXPECT_GT(id, 0);
    groups.Load();
    ASSERT_EQ(groups.IndexOfPagerGroup("Group 'B'"), 0);
    clsPagerGroup& g = groups.SelectedItem();
    EXPECT_EQ(g.ID(), id);
    EXPECT_EQ(g.PageInterval(), 60);
    EXPECT_EQ(g.MaximumRepageNumber(), 3);
    EXPECT_EQ(g.EscalateAfterMinutes(), 0);
    EXPECT_FALSE(g.Enabled());
    EXPECT_FALSE(g.FollowsSchedule());
    EXPECT_EQ(g.ScheduledStartTime(), QTime(0, 0));
    EXPECT_EQ(g.ScheduledEndTime(), QTime(23, 59, 59));
    EXPECT_EQ(t.scalar("SELECT ScheduleEndTime FROM PagerGroup").toString(), "00:00:00");
}

TEST_F(PagersTest, GroupsLoadFilteredAndSaveTheirRules) {
    groups.Load();
    groups.Add("Day");
    groups.Add("Night");
    groups.Items(1).setEnabled(true);
    groups.Items(1).setPageInterval(120);
    groups.Items(1).setMaximumRepageNumber(5);
    groups.Items(1).setEscalateAfterMinutes(3);
    groups.Save();
    EXPECT_EQ(groups.Load(true), 1);
    EXPECT_EQ(groups.SelectedItem().Name(), "Night");
    EXPECT_EQ(groups.SelectedItem().PageInterval(), 120);
    EXPECT_EQ(groups.SelectedItem().MaximumRepageNumber(), 5);
    EXPECT_EQ(groups.SelectedItem().EscalateAfterMinutes(), 3);
    EXPECT_EQ(groups.Load(false), 2);
    EXPECT_LT(groups.IndexOfPagerGroup("night"), 0);
}

TEST_F(PagersTest, RemovingAGroupTakesItsLinksAndLeavesItsPagers) {
    groups.Load();
    const qint32 id = groups.Add("Day");
    const qint32 other = groups.Add("Night");
    storePager(10, id, true);
    t.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, ?), (1, ?)",
              {id, other});
    EXPECT_TRUE(groups.Remove(id));
    EXPECT_EQ(groups.Count(), 1);
    EXPECT_EQ(pagers.Load(id), 1);
    EXPECT_FALSE(groups.CallPointBelongsToPagerGroup(1, id));
    EXPECT_TRUE(groups.CallPointBelongsToPagerGroup(1, other));

    // A refused step keeps group and links together.
    t.execute("CREATE TRIGGER keep BEFORE DELETE ON PagerGroup BEGIN SELECT RAISE(ABORT, 'kept'); "
              "END");
    EXPECT_THROW(groups.Remove(other), DatabaseError);
    EXPECT_TRUE(groups.CallPointBelongsToPagerGroup(1, other));
}

TEST_F(PagersTest, AGroupWithoutScheduleSettingCannotBeRead) {
    t.execute("INSERT INTO PagerGroup (Name, Enabled) VALUES ('Old', 1)");
    groups.Load();
    EXPECT_THROW(groups.SelectedItem().FollowsSchedule(), DatabaseError);
    EXPECT_THROW(groups.SelectedItem().Active(QTime(12, 0)), DatabaseError);
    // A group from before escalation existed, or written without it, pages at once.
    t.execute("UPDATE PagerGroup SET EscalateAfterMinutes = NULL");
    groups.Load();
    EXPECT_EQ(groups.SelectedItem().EscalateAfterMinutes(), 0);
}

} // namespace
