#pragma once

#include "FakeSerialLine.h"
#include "MDIMain.h"
#include "ManualClock.h"
#include "PagingEngine.h"
#include "QuietEngineDevices.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

// A main window on a fresh, configured database, fake serial lines and a manual clock, with a
// clean per-user store. The engine's timers are stopped after the load: tests run the ticks.
class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        clearStore();
        database.execute("INSERT INTO Settings (AdminPassword, MessagePager, "
                         "MessagePagerCancelled, MessageWorkstation, WatchdogEnabled, "
                         "WatchdogMinuteValue, DefaultWaitSecondsBetweenPages, PageUsesHandshake) "
                         "VALUES ('Secret', 'Paging %PU: Go to %CN', 'Cancelled: %CN', "
                         "'Respond to %CN: %RF %RS', 0, 30, 0, 0)");
    }
    ~ShellFixture() override {
        window.reset();
        engine.reset();
        clearStore();
    }

    static void clearStore() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora").clear();
    }

    // Room 12 (0130) and Room 13 (0131); Room 12 pages the night staff's pager, Anna's.
    void addTwoRoomsPagingAnna() {
        database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                         "CurrentResident) VALUES ('0130', 'Room 12', 0, 0), ('0131', "
                         "'Room 13', 0, 0)");
        database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, "
                         "Enabled, IsScheduled) VALUES ('Night staff', 600, 1, 1, 0)");
        database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                         "VALUES (7, 'Anna', '1001', 1, 1)");
        database.execute(
            "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 1)");
    }

    void loadWindow(bool trayAvailable = true) {
        engine = std::make_unique<PagingEngine>(
            database.db(),
            PagingEngine::Devices{clock, dsdLine, pagerLine, devices, devices, devices, {}});
        window = std::make_unique<MDIMain>(
            MDIMain::Services{*engine, database.db(), clock, prompt,
                              [this](const QString& folder, const QString& name) {
                                  dialogFolder = folder;
                                  dialogName = name;
                                  return saveAnswer;
                              },
                              database.folder(), trayAvailable});
        window->load();
        engine->stop();
    }

    // One call code from the DSD, read by a scan, then a tick.
    void call(const QByteArray& code) {
        dsdLine.feed(code);
        engine->scan();
        tick();
    }
    void tick(int seconds = 1) {
        clock.advance(seconds);
        engine->tick();
    }

    TestDatabase database;
    ManualClock clock{QDateTime(QDate(2026, 12, 7), QTime(10, 0, 0))};
    FakeSerialLine dsdLine;
    FakeSerialLine pagerLine;
    QuietEngineDevices devices{clock};
    ScriptedPrompt prompt;
    QString saveAnswer;
    QString dialogFolder;
    QString dialogName;
    std::unique_ptr<PagingEngine> engine;
    std::unique_ptr<MDIMain> window;
};
