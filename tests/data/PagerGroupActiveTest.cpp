#include "TestDatabase.h"
#include "clsPagerGroups.h"

#include <gtest/gtest.h>

namespace {

struct ActiveCase {
    const char* description;
    bool enabled;
    bool scheduled;
    const char* start; // as stored; null when nullptr
    const char* end;
    const char* activeAt; // times of day, "HH:mm:ss" separated by spaces
    const char* inactiveAt;
};

const ActiveCase cases[] = {
    {"day window", true, true, "08:00:00", "20:00:00", "08:00:00 12:00:00 20:00:00",
     "07:59:59 20:00:01 00:00:00"},
    {"window over midnight", true, true, "22:00:00", "06:00:00",
     "22:00:00 23:30:00 00:00:00 06:00:00", "06:00:01 21:59:59 12:00:00"},
    {"window to midnight", true, true, "08:00:00", "00:00:00", "08:00:00 23:59:59",
     "00:00:00 07:59:59"},
    {"one second", true, true, "09:00:00", "09:00:00", "09:00:00", "08:59:59 09:00:01"},
    {"whole day, as a new group", true, true, "00:00:00", "00:00:00", "00:00:00 12:00:00 23:59:59",
     ""},
    {"stored with a date part", true, true, "1899-12-30 08:00:00", "2024-03-01 20:00:00",
     "08:00:00 20:00:00", "07:59:59 20:00:01"},
    {"end at midnight with a date part", true, true, "1899-12-30 08:00:00", "1899-12-30 00:00:00",
     "23:59:59", "00:00:00"},
    {"null schedule times", true, true, nullptr, nullptr, "00:00:00", "00:00:01 12:00:00"},
    {"unscheduled", true, false, "08:00:00", "20:00:00", "00:00:00 07:00:00 21:00:00", ""},
    {"disabled", false, true, "00:00:00", "00:00:00", "", "00:00:00 12:00:00"},
    {"disabled and unscheduled", false, false, nullptr, nullptr, "", "12:00:00"},
};

class PagerGroupActiveTest : public ::testing::TestWithParam<ActiveCase> {
protected:
    TestDatabase t;
    clsPagerGroups groups;
};

QVariant storedText(const char* text) {
    return text ? QVariant(QString(text)) : QVariant();
}

TEST_P(PagerGroupActiveTest, ActiveInsideTheWindowWithBothEndsIncluded) {
    const ActiveCase& c = GetParam();
    t.execute("INSERT INTO PagerGroup (Name, Enabled, IsScheduled, ScheduleStartTime, "
              "ScheduleEndTime) VALUES ('G', ?, ?, ?, ?)",
              {c.enabled ? 1 : 0, c.scheduled ? 1 : 0, storedText(c.start), storedText(c.end)});
    groups.Init(t.db());
    ASSERT_EQ(groups.Load(false), 1);
    clsPagerGroup& g = groups.SelectedItem();
    const auto times = [](const char* list) {
        return QString(list).split(' ', Qt::SkipEmptyParts);
    };
    for (const QString& time : times(c.activeAt))
        EXPECT_TRUE(g.Active(QTime::fromString(time, "HH:mm:ss")))
            << c.description << " " << time.toStdString();
    for (const QString& time : times(c.inactiveAt))
        EXPECT_FALSE(g.Active(QTime::fromString(time, "HH:mm:ss")))
            << c.description << " " << time.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, PagerGroupActiveTest, ::testing::ValuesIn(cases));

TEST(PagerGroupActive, ComparesToTheSecondAndUsesTheTimeOfDayWhenNoneIsGiven) {
    TestDatabase t;
    clsPagerGroups groups;
    groups.Init(t.db());
    groups.Load();
    groups.Add("Night");
    clsPagerGroup& g = groups.SelectedItem();
    g.setEnabled(true);
    g.setFollowsSchedule(true);
    g.setScheduledStartTime(QTime(9, 0));
    g.setScheduledEndTime(QTime(9, 0));
    EXPECT_TRUE(g.Active(QTime(9, 0, 0, 999)));
    EXPECT_FALSE(g.Active(QTime(8, 59, 59, 999)));

    g.setScheduledEndTime(QTime(0, 0));
    groups.Save();
    EXPECT_EQ(g.ScheduledEndTime(), QTime(23, 59, 59));
    // A window covering the whole day holds whatever the clock says.
    g.setScheduledStartTime(QTime(0, 0));
    EXPECT_TRUE(g.Active());
    g.setEnabled(false);
    EXPECT_FALSE(g.Active());
}

} // namespace
