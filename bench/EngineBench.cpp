// The engine's two hot paths on a busy home: one tick with 1,000 active calls, 50 enabled groups
// linked to every call point and 200 enabled pagers, and one scan's worth (64 KiB) of codes.
#include "BenchDatabase.h"
#include "Clock.h"
#include "Database.h"
#include "PagingEngine.h"
#include "SerialLine.h"
#include "SilentDevices.h"
#include "SqlTransaction.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Calls = 1000;
constexpr int Groups = 50;
constexpr int PagersPerGroup = 4;

class StillClock : public Clock {
public:
    QDateTime now() const override { return m_now; }
    qint64 elapsedMs() const override { return m_elapsedMs; }
    void advance(int seconds) {
        m_now = m_now.addSecs(seconds);
        m_elapsedMs += seconds * 1000;
    }

private:
    QDateTime m_now{QDate(2026, 12, 7), QTime(10, 0)};
    qint64 m_elapsedMs = 0;
};

class OpenLine : public SerialLine {
public:
    bool open(const QString&) override { return true; }
    bool isOpen() const override { return true; }
    QByteArray readAll() override { return {}; }
    bool write(const QByteArray&) override { return true; }
    void close() override {}
    QString errorString() const override { return {}; }
    int errorNumber() const override { return 0; }
};

// A home of 1,000 call points, each calling, every group linked to every call point.
class BusyHome {
public:
    BusyHome() : m_database("bench") {
        const QSqlDatabase& db = m_database.db();
        {
            SqlTransaction transaction(db);
            Database::execute(db, "INSERT INTO Settings (AdminPassword, MessagePager, "
                                  "MessagePagerCancelled, MessageWorkstation, WatchdogEnabled, "
                                  "SoundSettingNormal, DefaultWaitSecondsBetweenPages) VALUES ('', "
                                  "'Paging %PU: Go to %CN Patient %RF %RS', 'Cancelled: %CN', "
                                  "'Respond to %CN: %RF %RS', 0, 0, 0)");
            for (int c = 1; c <= Calls; ++c)
                Database::execute(db,
                                  "INSERT INTO CallPoints (Value, DisplayValue, CurrentResident) "
                                  "VALUES (?, ?, 0)",
                                  {QString::asprintf("%04d", c), QString("Room %1").arg(c)});
            for (int g = 1; g <= Groups; ++g) {
                Database::execute(db,
                                  "INSERT INTO PagerGroup (Name, PageInterval, "
                                  "MaximumRepageNumber, Enabled, IsScheduled) VALUES (?, 3600, 3, "
                                  "1, 0)",
                                  {QString("Group %1").arg(g)});
                for (int p = 0; p < PagersPerGroup; ++p)
                    Database::execute(db,
                                      "INSERT INTO Pagers (Number, UserName, CapCode, "
                                      "PagerGroupID, Enabled) VALUES (?, 'Nurse', '100', ?, 1)",
                                      {g * 10 + p, g});
                Database::execute(db,
                                  "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                                  "SELECT ID, ? FROM CallPoints",
                                  {g});
            }
            transaction.commit();
        }
        m_engine = std::make_unique<PagingEngine>(
            db, PagingEngine::Devices{m_clock, m_line, m_line, m_silent, m_silent, m_silent, {}});
        m_engine->start();
        m_engine->stop();
    }

    // Opens every call and counts it as paged to every group, so that no page is due.
    void openCallsAlreadyPaged() {
        QString codes;
        for (int c = 1; c <= Calls; ++c)
            codes += QString::asprintf("NN%04d\r", c);
        m_engine->queue().ProcessCallPoint(codes);
        for (int i = 1; i <= m_engine->queue().Count(); ++i) {
            for (int g = 1; g <= Groups; ++g)
                m_engine->queue().Item(i).incrementNumberOfTimesPaged(g);
        }
    }

    PagingEngine& engine() { return *m_engine; }
    StillClock& clock() { return m_clock; }

private:
    BenchDatabase m_database;
    StillClock m_clock;
    OpenLine m_line;
    SilentDevices m_silent;
    std::unique_ptr<PagingEngine> m_engine;
};

// The tick of a quiet home: nobody calls.
void TickWithNoCalls(benchmark::State& state) {
    BusyHome home;
    for (auto _ : state)
        home.engine().tick();
}
BENCHMARK(TickWithNoCalls)->Unit(benchmark::kMillisecond);

void TickWithThousandCalls(benchmark::State& state) {
    BusyHome home;
    home.openCallsAlreadyPaged();
    for (auto _ : state)
        home.engine().tick();
    state.counters["calls"] = home.engine().queue().Count();
}
BENCHMARK(TickWithThousandCalls)->Unit(benchmark::kMillisecond);

// The same tick when one of the calls is due for all 50 groups: 200 pages logged and queued.
void TickPagingOneCallToEveryGroup(benchmark::State& state) {
    BusyHome home;
    home.openCallsAlreadyPaged();
    for (auto _ : state) {
        state.PauseTiming();
        home.engine().queue().Remove("0001", -1);
        home.clock().advance(6);
        home.engine().tick();
        home.engine().queue().ProcessCallPoint("NN0001\r");
        state.ResumeTiming();
        home.engine().tick();
    }
}
BENCHMARK(TickPagingOneCallToEveryGroup)->Unit(benchmark::kMillisecond);

// A 64 KiB burst of codes of calls that are already queued (repeated presses).
void ProcessCallPointBurst(benchmark::State& state) {
    BusyHome home;
    home.openCallsAlreadyPaged();
    QString burst;
    for (int c = 0; burst.size() < 64 * 1024; c = (c + 1) % Calls)
        burst += QString::asprintf("NN%04d\r", c + 1);
    burst.truncate(64 * 1024);
    for (auto _ : state)
        home.engine().queue().ProcessCallPoint(burst);
    state.SetBytesProcessed(state.iterations() * burst.size());
}
BENCHMARK(ProcessCallPointBurst)->Unit(benchmark::kMillisecond);

} // namespace
