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
