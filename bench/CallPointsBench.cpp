// The call points window on a large home: opening it, redrawing the list for a search, and
// showing the group ticks for every call point at once (Ctrl+A).

#include "BenchDatabase.h"
#include "Database.h"
#include "NoMainWindow.h"
#include "NoPrompt.h"
#include "SearchBox.h"
#include "frmCallPoints.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int callPointCount = 2000;
constexpr int groupCount = 50;
constexpr int residentCount = 200;

// 2,000 call points, 50 groups (every fifth on a schedule) and 200 residents; each call point is
// linked to three groups.
class LargeHome {
public:
    LargeHome() : m_database("bench") {
        const QSqlDatabase& db = m_database.db();
        Database::execute(db, "BEGIN");
        for (int g = 1; g <= groupCount; ++g)
            Database::execute(db,
                              "INSERT INTO PagerGroup (Name, Enabled, IsScheduled, "
                              "ScheduleStartTime, ScheduleEndTime) VALUES (?, 1, ?, "
                              "'08:00:00', '20:00:00')",
                              {QString("Group %1").arg(g), g % 5 == 0 ? 1 : 0});
        for (int r = 1; r <= residentCount; ++r)
            Database::execute(db, "INSERT INTO Residents (Firstname, Surname) VALUES (?, ?)",
                              {QString("First %1").arg(r), QString("Surname %1").arg(r)});
        for (int c = 1; c <= callPointCount; ++c) {
            Database::execute(db,
                              "INSERT INTO CallPoints (Value, DisplayValue, "
                              "IsPersonalisedCallpoint, CurrentResident) VALUES (?, ?, ?, ?)",
                              {QString::number(c).rightJustified(4, '0'), QString("Room %1").arg(c),
                               c % 10 == 0 ? 1 : 0, c % 10 == 0 ? c % residentCount + 1 : 0});
            for (int g : {c % groupCount + 1, (c + 7) % groupCount + 1, (c + 19) % groupCount + 1})
                Database::execute(db,
                                  "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                                  "VALUES (?, ?)",
                                  {c, g});
        }
        Database::execute(db, "COMMIT");
    }

    const QSqlDatabase& db() const { return m_database.db(); }

private:
    BenchDatabase m_database;
};

LargeHome& home() {
    static LargeHome data;
    return data;
}

void BM_OpenWindow(benchmark::State& state) {
    NoPrompt prompt;
    NoMainWindow mainWindow;
    for (auto _ : state) {
        frmCallPoints window(home().db(), prompt, mainWindow);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_SearchRedraw(benchmark::State& state) {
    NoPrompt prompt;
    NoMainWindow mainWindow;
    frmCallPoints window(home().db(), prompt, mainWindow);
    window.show();
    auto* search = window.findChild<SearchBox*>();
    auto* text = window.findChild<QLineEdit*>("txtSearch");
    // A search that keeps about half the rows, then the whole list again.
    bool narrow = true;
    for (auto _ : state) {
        text->setText(narrow ? "room 1" : "");
        search->search();
        QApplication::processEvents();
        narrow = !narrow;
    }
}
BENCHMARK(BM_SearchRedraw)->Unit(benchmark::kMillisecond);

void BM_SelectAllGroupTicks(benchmark::State& state) {
    NoPrompt prompt;
    NoMainWindow mainWindow;
    frmCallPoints window(home().db(), prompt, mainWindow);
    window.show();
    auto* list = window.findChild<QTreeWidget*>("lvItems");
    for (auto _ : state) {
        state.PauseTiming();
        list->setCurrentItem(list->topLevelItem(0));
        QApplication::processEvents();
        state.ResumeTiming();
        list->selectAll();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SelectAllGroupTicks)->Unit(benchmark::kMillisecond);

// Ticking then clearing one group for all 2,000 call points: 4,000 link writes.
void BM_TickGroupForAll(benchmark::State& state) {
    NoPrompt prompt;
    NoMainWindow mainWindow;
    frmCallPoints window(home().db(), prompt, mainWindow);
    window.show();
    window.findChild<QTreeWidget*>("lvItems")->selectAll();
    QTreeWidgetItem* group = window.findChild<QTreeWidget*>("lvGroups")->topLevelItem(0);
    for (auto _ : state) {
        group->setCheckState(0, Qt::Checked);
        group->setCheckState(0, Qt::Unchecked);
    }
}
BENCHMARK(BM_TickGroupForAll)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
