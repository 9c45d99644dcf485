#include "CallPointsFixture.h"

#include "AlertSound.h"
#include "EngineReporter.h"
#include "FakeSerialLine.h"
#include "ManualClock.h"
#include "PagingEngine.h"
#include "Pause.h"

namespace {

// The window beside a running paging engine, reloaded through the main window's link as the
// program does it.
class EngineReloadTest : public CallPointsFixture {
protected:
    struct Quiet : AlertSound, Pause, EngineReporter {
        void play() override {}
        void pause(int) override {}
        void reportError(const QString&, const QString&) override {}
    };

    EngineReloadTest() {
        database.execute("INSERT INTO Settings (AdminPassword, MessagePager, "
                         "MessagePagerCancelled, MessageWorkstation, WatchdogEnabled, "
                         "WatchdogMinuteValue, DefaultWaitSecondsBetweenPages, "
                         "PageUsesHandshake) VALUES ('', 'Go to %CN', 'Cancelled: %CN', "
                         "'%CN', 0, 30, 0, 0)");
        engine = std::make_unique<PagingEngine>(
            database.db(),
            PagingEngine::Devices{clock, dsdLine, pagerLine, quiet, quiet, quiet, {}});
        mainWindow.onReload = [this] {
            engine->loadCallPoints();
            engine->loadResidents();
        };
    }
    ~EngineReloadTest() override {
        window.reset();
        engine.reset();
    }

    // A call at the call point, read by a scan and paged by the following ticks.
    QString pageFor(const QByteArray& number) {
        pagerLine.writes.clear();
        dsdLine.feed("NN" + number + "\r");
        engine->scan();
        for (int i = 0; i < 3 && pagerLine.writes.isEmpty(); ++i) {
            clock.advance(1);
            engine->tick();
        }
        dsdLine.feed("NC" + number + "\r");
        engine->scan();
        for (int i = 0; i < 10; ++i) {
            clock.advance(1);
            engine->tick();
        }
        return QString::fromLatin1(pagerLine.writes.value(0));
    }

    ManualClock clock{QDateTime(QDate(2026, 12, 7), QTime(10, 0, 0))};
    FakeSerialLine dsdLine;
    FakeSerialLine pagerLine;
    Quiet quiet;
    std::unique_ptr<PagingEngine> engine;
};

TEST_F(EngineReloadTest, ACallPointRenamedAndLinkedHerePagesUnderItsNewNameAtTheNextCall) {
    const qint32 callPoint = addCallPoint("0012", "Bathroom 12");
    const qint32 day = addGroup("Day");
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (1, 'Sam', '1234567', ?, 1)",
                     {day});
    link(callPoint, day);
    engine->start();
    engine->stop();
    openWindow();
    EXPECT_EQ(pageFor("0012"), "CA1234567 3 Go to Bathroom 12\r");

    lvItems()->topLevelItem(0)->setText(0, "Ensuite 12");
    EXPECT_EQ(pageFor("0012"), "CA1234567 3 Go to Ensuite 12\r");

    // Unlinked here, the call point pages nobody.
    lvGroups()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(pageFor("0012"), "");
}

} // namespace
