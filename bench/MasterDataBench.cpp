// The two look-ups the paging engine makes on master data: the call point of an incoming number
// (once per call code) and the call-point/group link test (once per active call and enabled group
// every second).

#include "BenchDatabase.h"
#include "Database.h"
#include "clsCallPointsPagerGroups.h"
#include "clsCallpoints.h"
#include "clsPagerGroups.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int callPointCount = 2000;
constexpr int linkedCallPoints = 1000;
constexpr int groupCount = 50;

// A database file with 2,000 call points and 50 groups; every second group is linked to each of
// the first 1,000 call points.
class MasterData {
public:
    MasterData() : m_database("bench") {
        const QSqlDatabase& db = m_database.db();
        Database::execute(db, "BEGIN");
        for (int i = 1; i <= callPointCount; ++i)
            Database::execute(
                db, "INSERT INTO CallPoints (Value, DisplayValue) VALUES (?, ?)",
                {QString::number(i).rightJustified(4, '0'), QString("Room %1").arg(i)});
        for (int g = 1; g <= groupCount; ++g)
            Database::execute(db,
                              "INSERT INTO PagerGroup (Name, Enabled, IsScheduled) "
                              "VALUES (?, 1, 0)",
                              {QString("Group %1").arg(g)});
        clsCallPointsPagerGroups links;
        links.Init(db);
        for (int c = 1; c <= linkedCallPoints; ++c) {
            for (int g = 1; g <= groupCount; g += 2)
                links.Add(c, g);
        }
        Database::execute(db, "COMMIT");
    }

    const QSqlDatabase& db() const { return m_database.db(); }

private:
    BenchDatabase m_database;
};

MasterData& masterData() {
    static MasterData data;
    return data;
}

void BM_IndexOfCallPointNumber(benchmark::State& state) {
    clsCallpoints callPoints;
    callPoints.Init(masterData().db());
    callPoints.Load();
    int number = 0;
    for (auto _ : state) {
        // Walk the whole range so that early and late rows are both measured.
        number = number % callPointCount + 1;
        benchmark::DoNotOptimize(callPoints.IndexOfCallPointNumber(QString::number(number)));
    }
}
BENCHMARK(BM_IndexOfCallPointNumber)->Unit(benchmark::kMicrosecond);

// One tick's worth of link tests: 1,000 call points against 50 groups.
void BM_CallPointBelongsToPagerGroup_Tick(benchmark::State& state) {
    clsPagerGroups groups;
    groups.Init(masterData().db());
    groups.Load(true);
    for (auto _ : state) {
        int linked = 0;
        for (int c = 1; c <= linkedCallPoints; ++c) {
            for (int g = 1; g <= groupCount; ++g)
                linked += groups.CallPointBelongsToPagerGroup(c, g);
        }
        benchmark::DoNotOptimize(linked);
    }
}
BENCHMARK(BM_CallPointBelongsToPagerGroup_Tick)->Unit(benchmark::kMillisecond);

// The same tick with the links read once at its start.
void BM_LoadedLinks_Tick(benchmark::State& state) {
    clsPagerGroups groups;
    groups.Init(masterData().db());
    groups.Load(true);
    for (auto _ : state) {
        groups.LoadLinks();
        int linked = 0;
        for (int c = 1; c <= linkedCallPoints; ++c) {
            for (int g = 1; g <= groupCount; ++g)
                linked += groups.LinkLoaded(c, g);
        }
        benchmark::DoNotOptimize(linked);
    }
}
BENCHMARK(BM_LoadedLinks_Tick)->Unit(benchmark::kMillisecond);

} // namespace
