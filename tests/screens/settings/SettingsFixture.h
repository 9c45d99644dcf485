#pragma once

#include "MainWindowLink.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "frmSettings.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

// A configured database as first-run set-up leaves it, a clean per-user store and a settings
// window on them; the main window is a recorder of the reloads asked for.
class SettingsFixture : public ::testing::Test {
protected:
    struct RecordingLink : MainWindowLink {
        void reloadCallPointsAndResidents() override {}
        void reloadSettings() override { ++settingsReloads; }
        void reloadMacros() override { ++macroReloads; }
        int settingsReloads = 0;
        int macroReloads = 0;
    };

    SettingsFixture() {
        clearStore();
        database.execute("INSERT INTO Settings (AdminPassword, MessagePager, "
                         "MessagePagerCancelled, MessageWorkstation, WatchdogEnabled, "
                         "WatchdogMinuteValue, SoundSettingNormal, SoundSettingAlert, "
                         "DefaultWaitSecondsBetweenPages, PageUsesHandshake, "
                         "ScheduleVolumeUpTime, ScheduleVolumeDownTime) "
                         "VALUES ('Secret', 'Paging %PU: Go to %CN Patient %RF %RS', "
                         "'Cancelled: %CN', 'Respond to %CN: %RF %RS', 1, 30, 2, 1, 8, 0, "
                         "'07:00:00', '21:30:00')");
    }
    ~SettingsFixture() override {
        window.reset();
        clearStore();
    }

    static void clearStore() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora").clear();
    }

    frmSettings& open() {
        window = std::make_unique<frmSettings>(frmSettings::Services{
            database.db(), prompt, link, "Velmora", "1.2.3", [this] { ++programEnds; }});
        return *window;
    }

    template <class T> T* field(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QVariant stored(const QString& column) const {
        return database.scalar("SELECT " + column + " FROM Settings");
    }

    TestDatabase database;
    ScriptedPrompt prompt;
    RecordingLink link;
    int programEnds = 0;
    std::unique_ptr<frmSettings> window;
};
