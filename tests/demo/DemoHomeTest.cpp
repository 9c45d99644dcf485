#include "DemoHome.h"
#include "TestDatabase.h"

#include "DbValue.h"
#include "clsPagerGroups.h"

#include <gtest/gtest.h>

namespace {

class DemoHomeTest : public ::testing::Test {
protected:
    DemoHomeTest() { DemoHome::fill(database.db(), Now); }

    int count(const QString& sql) const { return database.scalar(sql).toInt(); }

    static inline const QDateTime Now{QDate(2026, 12, 9), QTime(10, 30)};
    TestDatabase database;
};

TEST_F(DemoHomeTest, TheHomeHasItsResidentsRoomsCallPointsAndPagers) {
    EXPECT_EQ(count("SELECT count(*) FROM Settings"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Residents"), 24);
    EXPECT_EQ(count("SELECT count(*) FROM Rooms"), 24);
    EXPECT_EQ(count("SELECT count(*) FROM CallPoints"), 30);
    EXPECT_EQ(count("SELECT count(DISTINCT Value) FROM CallPoints"), 30);
    // Every resident's room has its call point, and the call point knows its resident.
    EXPECT_EQ(count("SELECT count(*) FROM Residents r JOIN Rooms o ON o.ID = r.RoomID JOIN "
                    "CallPoints c ON c.DisplayValue = o.RoomName AND c.CurrentResident = r.ID "
                    "WHERE c.IsPersonalisedCallpoint = 1"),
              24);
    EXPECT_EQ(count("SELECT count(*) FROM CallPoints WHERE DisplayValue LIKE 'Bathroom%'"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM CallPoints WHERE DisplayValue LIKE '%lounge'"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Pagers WHERE Enabled = 1"), 8);
    EXPECT_EQ(count("SELECT count(DISTINCT CapCode) FROM Pagers"), 8);
    // No call point is left without staff to page.
    EXPECT_EQ(count("SELECT count(*) FROM CallPoints c WHERE NOT EXISTS (SELECT 1 FROM "
                    "CallPointsPagerGroups l WHERE l.CallPointId = c.ID)"),
              0);
}

TEST_F(DemoHomeTest, TheNightGroupsScheduleRunsOverMidnightAndTheManagerIsPagedLessOften) {
    clsPagerGroups groups;
    groups.Init(database.db());
    ASSERT_EQ(groups.Load(), 3);
    // A row object stands for the row last asked for, so each question asks for its row anew.
    const auto active = [&groups](int index, const QTime& time) {
        return groups.Items(index).Active(time);
    };
    const auto interval = [&groups](int index) { return groups.Items(index).PageInterval(); };
    constexpr int Day = 0, Night = 1, Manager = 2;
    for (const QTime& time : {QTime(19, 30), QTime(0, 0), QTime(2, 0), QTime(6, 59)}) {
        EXPECT_TRUE(active(Night, time)) << time.toString().toStdString();
        EXPECT_FALSE(active(Day, time)) << time.toString().toStdString();
    }
    for (const QTime& time : {QTime(7, 30), QTime(12, 0), QTime(18, 59)}) {
        EXPECT_TRUE(active(Day, time)) << time.toString().toStdString();
        EXPECT_FALSE(active(Night, time)) << time.toString().toStdString();
    }
    EXPECT_TRUE(active(Manager, QTime(3, 0)));
    EXPECT_GT(interval(Manager), interval(Day));
    EXPECT_GT(interval(Manager), interval(Night));
}

TEST_F(DemoHomeTest, AWeekOfClosedCallsWithTheirPagesLiesBeforeNow) {
    const QString weekAgo = DbValue::fromDateTime(Now.addDays(-7).date().startOfDay()).toString();
    const QString now = DbValue::fromDateTime(Now).toString();
    EXPECT_EQ(count("SELECT count(DISTINCT substr(CallStart, 1, 10)) FROM CallTransactions"), 7);
    EXPECT_EQ(database
                  .scalar("SELECT count(*) FROM CallTransactions WHERE CallStart < ? OR "
                          "CallEnd > ? OR CallEnd < CallStart OR CallEnd IS NULL",
                          {weekAgo, now})
                  .toInt(),
              0);
    EXPECT_GE(count("SELECT count(*) FROM CallTransactions"), 7 * 6);
    // Every call paged someone, and only pagers of the home.
    EXPECT_EQ(count("SELECT count(*) FROM CallTransactions t WHERE NOT EXISTS (SELECT 1 FROM "
                    "CallTransactionPagers p WHERE p.TransactionID = t.TransID)"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM CallTransactionPagers p WHERE NOT EXISTS (SELECT 1 FROM "
                    "Pagers g WHERE g.Number = p.PagerNumber AND g.UserName = p.PagerUser)"),
              0);
}

} // namespace
