#include "TestDatabase.h"
#include "UpgradeDatabase.h"
#include "clsSettings.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.Init(t.db());
        settings.Load();
    }
    TestDatabase t;
    clsSettings settings;
};

TEST_F(SettingsTest, ANewDatabaseHasNoSettingsRow) {
    EXPECT_EQ(settings.Count(), 0);
}

TEST_F(SettingsTest, ARowMadeByAddReadsItsNullDefaults) {
    EXPECT_EQ(settings.Add(), 0);
    ASSERT_EQ(settings.Count(), 1);
    const clsSettingsItem& s = settings.SelectedItem();
    EXPECT_EQ(s.AdministratorPassword(), "");
    EXPECT_EQ(s.ComPortDSD(), 3);
    EXPECT_EQ(s.ComPortPager(), 4);
    EXPECT_EQ(s.MessagePager(), "");
    EXPECT_EQ(s.MessagePagerCancelled(), "");
    EXPECT_EQ(s.MessageWorkstation(), "");
    EXPECT_FALSE(s.WatchdogEnabled());
    EXPECT_EQ(s.WatchdogMinuteValue(), 0.0f);
    EXPECT_EQ(s.PlayNormalSound(), 2);
    EXPECT_EQ(s.PlayAlertSound(), 2);
    EXPECT_EQ(s.DatabaseVersion(), CurrentDatabaseVersion)
        << "the installed schema needs no upgrade";
    EXPECT_FALSE(s.IgnoreUnnamedCallPoints());
    EXPECT_EQ(s.ScheduleVolumeUpTime(), QTime(12, 0));
    EXPECT_EQ(s.ScheduleVolumeDownTime(), QTime(12, 0));
    EXPECT_FALSE(s.UsePagerHandshake());
    EXPECT_EQ(s.SecondsBetweenPagerPages(), 8);
}

TEST_F(SettingsTest, ANullPasswordCannotBeRead) {
    t.execute("INSERT INTO Settings (AdminPassword) VALUES (NULL)");
    settings.Load();
    EXPECT_THROW(settings.SelectedItem().AdministratorPassword(), DatabaseError);
}

TEST_F(SettingsTest, EveryPropertyRoundTripsThroughTheDatabase) {
    settings.Add();
    clsSettingsItem& s = settings.SelectedItem();
    s.setAdministratorPassword("Secret");
    s.setComPortDSD(5);
    s.setComPortPager(6);
    s.setMessagePager("Paging %PU: Go to %CN Patient %RF %RS");
    s.setMessagePagerCancelled("Cancelled: %CN");
    s.setMessageWorkstation("Respond to %CN: %RF %RS");
    s.setWatchdogEnabled(true);
    s.setWatchdogMinuteValue(30.5f);
    s.setPlayNormalSound(1);
    s.setPlayAlertSound(0);
    s.setIgnoreUnnamedCallPoints(true);
    s.setScheduleVolumeUpTime(QTime(7, 30));
    s.setScheduleVolumeDownTime(QTime(21, 15, 5));
    s.setUsePagerHandshake(true);
    s.setSecondsBetweenPagerPages(3);
    settings.Save();

    clsSettings fresh;
    fresh.Init(t.db());
    fresh.Load();
    const clsSettingsItem& r = fresh.SelectedItem();
    EXPECT_EQ(r.AdministratorPassword(), "Secret");
    EXPECT_EQ(r.ComPortDSD(), 5);
    EXPECT_EQ(r.ComPortPager(), 6);
    EXPECT_EQ(r.MessagePager(), "Paging %PU: Go to %CN Patient %RF %RS");
    EXPECT_EQ(r.MessagePagerCancelled(), "Cancelled: %CN");
    EXPECT_EQ(r.MessageWorkstation(), "Respond to %CN: %RF %RS");
    EXPECT_TRUE(r.WatchdogEnabled());
    EXPECT_FLOAT_EQ(r.WatchdogMinuteValue(), 30.5f);
    EXPECT_EQ(r.PlayNormalSound(), 1);
    EXPECT_EQ(r.PlayAlertSound(), 0);
    EXPECT_TRUE(r.IgnoreUnnamedCallPoints());
    EXPECT_EQ(r.ScheduleVolumeUpTime(), QTime(7, 30));
    EXPECT_EQ(r.ScheduleVolumeDownTime(), QTime(21, 15, 5));
    EXPECT_TRUE(r.UsePagerHandshake());
    EXPECT_EQ(r.SecondsBetweenPagerPages(), 3);
}

TEST_F(SettingsTest, AnUnchangedMessageCreatesNoPendingChange) {
    settings.Add();
    settings.SelectedItem().setMessagePager("Same");
    settings.Save();
    t.execute("UPDATE Settings SET MessagePager = 'Changed elsewhere'");
    // The same text again is no change, so the save neither writes nor conflicts.
    settings.SelectedItem().setMessagePager("Same");
    EXPECT_NO_THROW(settings.Save());
    EXPECT_EQ(t.scalar("SELECT MessagePager FROM Settings").toString(), "Changed elsewhere");
}

TEST_F(SettingsTest, AVolumeTimeStoredWithADatePartReadsItsTime) {
    t.execute("INSERT INTO Settings (AdminPassword, ScheduleVolumeDownTime) VALUES ('', "
              "'1899-12-30 22:45:00')");
    settings.Load();
    EXPECT_EQ(settings.SelectedItem().ScheduleVolumeDownTime(), QTime(22, 45));
    EXPECT_EQ(settings.SelectedItem().ScheduleVolumeUpTime(), QTime(12, 0));
}

TEST_F(SettingsTest, RestoreFactoryDefaultsRemovesTheRow) {
    settings.Add();
    EXPECT_TRUE(settings.RestoreFactoryDefaults());
    settings.Load();
    EXPECT_EQ(settings.Count(), 0);
    t.execute("DROP TABLE Settings");
    EXPECT_FALSE(settings.RestoreFactoryDefaults());
}

} // namespace
