// The activity reports on a year of a busy home: 500,000 calls and 3,000,000 page rows, older rows
// without a stored length (the slower case for the lengths). Measures the overview query for one
// day and for 31 days, everything up to the first preview page (query, layout of every page,
// drawing of the first), and the same for the response times over 31 days and the whole year.
#include "BenchDatabase.h"
#include "Database.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportPagePainter.h"
#include "SqlTransaction.h"
#include "rptActivityOverview.h"
#include "rptResponseTimes.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Calls = 500000;
constexpr int PagesPerCall = 6;
// 500,000 calls spread over the 31,536,000 seconds of 2025.
constexpr int SecondsBetweenCalls = 63;

class BusyYear {
public:
    BusyYear() : m_database("reports-bench") {
        const QSqlDatabase& db = m_database.db();
        SqlTransaction transaction(db);
        // 120 call points, the first 100 with a resident each.
        Database::execute(db, "INSERT INTO Residents (ID, Firstname, Surname) "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 100) SELECT i, 'First ' || i, 'Surname ' || i FROM n");
        Database::execute(db, "INSERT INTO CallPoints (Value, DisplayValue, CurrentResident) "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 120) SELECT printf('%04d', i), 'Room ' || i, "
                              "CASE WHEN i <= 100 THEN i END FROM n");
        Database::execute(
            db,
            "INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode, CallStart, CallEnd) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
            "SELECT printf('%04d', i % 120 + 1), 'Room ' || (i % 120 + 1), 'NN', "
            "datetime('2025-01-01 00:00:00', '+' || (i * ?) || ' seconds'), "
            "datetime('2025-01-01 00:00:00', '+' || (i * ? + 20 + i % 300) || ' seconds') FROM n",
            {Calls, SecondsBetweenCalls, SecondsBetweenCalls});
        Database::execute(db,
                          "INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, "
                          "PagerGroup, PagerUser, DateTimePageSent, IsEscalation) "
                          "WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k "
                          "WHERE k < ? - 1) "
                          "SELECT TransID, 100 + k, 'Group ' || (k % 3), 'User ' || k, CallStart, "
                          "k = 5 AND TransID % 16 = 0 FROM CallTransactions, k",
                          {PagesPerCall});
        transaction.commit();
    }
    const QSqlDatabase& db() const { return m_database.db(); }

private:
    BenchDatabase m_database;
};

const BusyYear& year() {
    static const BusyYear log;
    return log;
}

ActivityPeriod days(int count) {
    const QDateTime to(QDate(2025, 7, 31), QTime(23, 59, 59));
    return {QDateTime(to.date().addDays(1 - count), QTime(0, 0)), to, {}};
}

void OverviewQuery(benchmark::State& state) {
    const rptActivityOverview layout(days(static_cast<int>(state.range(0))));
    int rows = 0;
    year();
    for (auto _ : state)
        rows = ReportData::fetch(year().db(), layout.query())->rowCount();
    state.counters["calls"] = rows;
}
BENCHMARK(OverviewQuery)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond);

void FirstPreviewPage(benchmark::State& state) {
    const rptActivityOverview layout(days(static_cast<int>(state.range(0))));
    size_t pages = 0;
    year();
    for (auto _ : state) {
        const ReportDocument report =
            ReportEngine::run(layout, *ReportData::fetch(year().db(), layout.query()),
                              QDateTime(QDate(2025, 8, 1), QTime(9, 0)));
        benchmark::DoNotOptimize(ReportPagePainter::render(report, 0, 96));
        pages = report.pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(FirstPreviewPage)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond);

// The layout alone, on rows already read.
void Layout(benchmark::State& state) {
    const rptActivityOverview layout(days(static_cast<int>(state.range(0))));
    const ReportData rows = *ReportData::fetch(year().db(), layout.query());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReportEngine::run(layout, rows, QDateTime(QDate(2025, 8, 1), QTime(9, 0))));
}
BENCHMARK(Layout)->Arg(31)->Unit(benchmark::kMillisecond);

ActivityPeriod responsePeriod(int count) {
    return count >= 365 ? ActivityPeriod{QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                                         QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)),
                                         {}}
                        : days(count);
}

// Reading the calls, working out the figures, laying out every page and drawing the first.
void ResponseTimesFirstPage(benchmark::State& state) {
    const ActivityPeriod period = responsePeriod(static_cast<int>(state.range(0)));
    size_t pages = 0;
    year();
    for (auto _ : state) {
        const std::optional<rptResponseTimes> layout =
            rptResponseTimes::fromLog(year().db(), period);
        const ReportDocument report =
            ReportEngine::run(*layout, ReportData(), QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
        benchmark::DoNotOptimize(ReportPagePainter::render(report, 0, 96));
        pages = report.pages.size();
        state.counters["calls"] = layout->figures().summary.calls;
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(ResponseTimesFirstPage)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

} // namespace
