#pragma once

#include "AlertSound.h"
#include "FakeSerialLine.h"
#include "ManualClock.h"
#include "PagingEngine.h"
#include "Pause.h"
#include "RecordingReporter.h"
#include "TestDatabase.h"

#include <gmock/gmock.h>

#include <functional>

// A running engine on a fresh database, a manual clock and fake lines, started at 10:00:00 with
// the factory templates, no spacing between page commands and no watchdog. The timers are
// stopped: the tests run scans and ticks themselves.
class EngineFixture : public ::testing::Test {
protected:
    class CountingSound : public AlertSound {
    public:
        void play() override { ++plays; }
        int plays = 0;
    };

    // The macro's wait: the clock moves on, and whatever the test wants to run meanwhile runs.
    class SteppingPause : public Pause {
    public:
        explicit SteppingPause(ManualClock& clock) : m_clock(clock) {}
        void pause(int seconds) override {
            m_clock.advance(seconds);
            if (duringPause)
                duringPause();
        }
        std::function<void()> duringPause;

    private:
        ManualClock& m_clock;
    };

    static const QDateTime Start;

    EngineFixture();
    ~EngineFixture() override;

    // Call points, residents, groups, pagers and links, straight into the database.
    qint32 addCallPoint(const QString& number, const QString& name, qint32 residentId = 0);
    qint32 addResident(const QString& firstname, const QString& surname);
    qint32 addGroup(const QString& name, qint32 interval, qint32 maximumRepage,
                    bool enabled = true);
    void scheduleGroup(qint32 groupId, const QTime& start, const QTime& end);
    qint32 addPager(qint32 number, const QString& userName, const QString& capCode, qint32 groupId,
                    bool enabled = true);
    void link(qint32 callPointId, qint32 groupId);
    void setSetting(const QString& column, const QVariant& value);

    // Starts the engine on what the database holds now.
    void startEngine();

    // What the DSD sends, read by one scan.
    void receive(const QByteArray& codes);
    // The clock moves one second, then one tick runs; repeated.
    void runTicks(int count);
    // One second of the running engine: the clock moves, then a scan and a tick; repeated.
    void runSeconds(int count);
    // Ticks until the clock reads that many seconds after the start.
    void runTicksUntil(qint64 secondsFromStart);

    // The page texts logged and queued, in order, and the seconds after the start of each.
    QStringList pagedTexts() const;
    QList<qint64> pageTimes(const QString& pagerUser = QString()) const;
    QStringList commandsSent() const;
    int rowCount(const QString& table) const;

    TestDatabase database;
    ManualClock clock{Start};
    FakeSerialLine dsdLine;
    FakeSerialLine pagerLine;
    CountingSound sound;
    SteppingPause pause{clock};
    RecordingReporter reporter;
    QStringList debugLines;
    std::unique_ptr<PagingEngine> engine;
};
