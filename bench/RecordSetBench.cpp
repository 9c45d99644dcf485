// Record set figures: loading 10,000 rows, walking every row, saving 1,000 changed rows.
#include "Collection.h"
#include "Database.h"
#include "RowBase.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class ResidentRow : public RowBase {
public:
    QString Firstname() const { return GetText("Firstname"); }
    void setFirstname(const QString& v) { SetFieldValue("Firstname", v); }
};

class ResidentRows : public Collection<ResidentRow> {
public:
    void Load() { openRecordSet("SELECT * FROM Residents ORDER BY ID", {}, "Residents"); }
    void Save() { saveBatch(); }
};

struct Fixture {
    QTemporaryDir dir;
    QSqlDatabase db;
    Fixture() {
        const QString path = dir.filePath("Devadod.mdb");
        Database::createFile(path);
        db = Database::open(path, "bench");
        db.transaction();
        for (int i = 0; i < 10000; ++i)
            Database::execute(db,
                              "INSERT INTO Residents (Firstname, Surname, Nickname, Notes, RoomID) "
                              "VALUES (?, ?, ?, ?, ?)",
                              {QString("First %1").arg(i), QString("Surname %1").arg(i), "Nick",
                               "Some notes about the resident's care", i});
        db.commit();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void LoadTenThousandRows(benchmark::State& state) {
    ResidentRows rows;
    rows.Init(fixture().db);
    for (auto _ : state) {
        rows.Load();
        benchmark::DoNotOptimize(rows.Count());
    }
}
BENCHMARK(LoadTenThousandRows)->Unit(benchmark::kMillisecond);

void WalkTenThousandRows(benchmark::State& state) {
    ResidentRows rows;
    rows.Init(fixture().db);
    rows.Load();
    for (auto _ : state) {
        qsizetype total = 0;
        for (int i = 0; i < rows.Count(); ++i)
            total += rows.Items(i).Firstname().size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(WalkTenThousandRows)->Unit(benchmark::kMillisecond);

void SaveThousandChangedRows(benchmark::State& state) {
    ResidentRows rows;
    rows.Init(fixture().db);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rows.Load();
        ++round;
        for (int i = 0; i < 1000; ++i)
            rows.Items(i * 10).setFirstname(QString("Changed %1 %2").arg(round).arg(i));
        state.ResumeTiming();
        rows.Save();
    }
}
BENCHMARK(SaveThousandChangedRows)->Unit(benchmark::kMillisecond);

} // namespace
