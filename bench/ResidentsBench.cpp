// The residents window on a home of 5,000 residents: the import of a 5,000-line file while the
// engine pages a call that comes in during it, and the redraw of the list after a search
// keystroke.
#include "BenchDatabase.h"
#include "Database.h"
#include "ImportProgress.h"
#include "NoMainWindow.h"
#include "NoPrompt.h"
#include "PagingEngine.h"
#include "ResidentsCsv.h"
#include "SearchBox.h"
#include "SerialLine.h"
#include "SilentDevices.h"
#include "SqlTransaction.h"
#include "SystemClock.h"
#include "clsResidents.h"
#include "frmResidents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int ResidentCount = 5000;

const QStringList FirstNames = {"Margaret", "Arthur", "Dorothy", "Harold", "Joan",
                                "Kenneth",  "Edith",  "Stanley", "Irene",  "Leonard"};
const QStringList Surnames = {"Allen",  "Bennett", "Clarke", "Davies",  "Evans",
                              "Foster", "Green",   "Hughes", "Jackson", "King"};

// A residents file of 5,000 lines, every one with a quoted address.
QByteArray residentsFile() {
    QByteArray bytes = ResidentsCsv::HeaderLine.toUtf8() + "\r\n";
    for (int i = 1; i <= ResidentCount; ++i)
        bytes += QString("%1,%2,%3 %1,1931-05-04,Methodist,Dr Patel,None,,,Likes tea,Susan,"
                         "\"%1 High Street, Leeds\",LS1 4AB,0113 496 0000,07700 900123\r\n")
                     .arg(i)
                     .arg(FirstNames.at(i % 10), Surnames.at(i / 10 % 10))
                     .toUtf8();
    return bytes;
}

// The DSD line hands over what the test puts on it; the pager line notes when the first page
// command was written.
class BenchLine : public SerialLine {
public:
    bool open(const QString&) override { return true; }
    bool isOpen() const override { return true; }
    QByteArray readAll() override { return std::exchange(incoming, {}); }
    bool write(const QByteArray& data) override {
        if (data.startsWith("CA") && !written.isValid())
            written.start();
        return true;
    }
    void close() override {}
    QString errorString() const override { return {}; }
    int errorNumber() const override { return 0; }

    QByteArray incoming;
    QElapsedTimer written;
};

// A home with one call point linked to one group of one pager, and a running engine.
class PagingHome {
public:
    PagingHome() : m_database("bench") {
        const QSqlDatabase& db = m_database.db();
        {
            SqlTransaction transaction(db);
            Database::execute(db, "INSERT INTO Settings (AdminPassword, MessagePager, "
                                  "MessagePagerCancelled, MessageWorkstation, WatchdogEnabled, "
                                  "SoundSettingNormal, DefaultWaitSecondsBetweenPages) VALUES ('', "
                                  "'Paging %PU: Go to %CN', 'Cancelled: %CN', 'Respond to %CN', 0, "
                                  "0, 0)");
            Database::execute(db, "INSERT INTO CallPoints (Value, DisplayValue, "
                                  "CurrentResident) VALUES ('0001', 'Room 1', 0)");
            Database::execute(db, "INSERT INTO PagerGroup (Name, PageInterval, "
                                  "MaximumRepageNumber, Enabled, IsScheduled) VALUES "
                                  "('Day staff', 3600, 3, 1, 0)");
            Database::execute(db, "INSERT INTO Pagers (Number, UserName, CapCode, "
                                  "PagerGroupID, Enabled) VALUES (1, 'Nurse', '100', 1, 1)");
            Database::execute(db, "INSERT INTO CallPointsPagerGroups (CallPointId, "
                                  "PagerGroupId) VALUES (1, 1)");
            transaction.commit();
        }
        m_engine = std::make_unique<PagingEngine>(
            db, PagingEngine::Devices{m_clock, dsd, pager, m_silent, m_silent, m_silent, {}});
        m_engine->start();
    }
    const QSqlDatabase& db() const { return m_database.db(); }

    BenchLine dsd;
    BenchLine pager;

private:
    BenchDatabase m_database;
    SystemClock m_clock;
    SilentDevices m_silent;
    std::unique_ptr<PagingEngine> m_engine;
};

// The import as the window runs it (progress reports let events through), with a call raised
// at the first report. Reported: the import's time, and how long the call took to reach the
// pager line, which the engine's one-second scan and tick bound at about two seconds.
void BM_Import5000WhilePaging(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("residents.csv");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(residentsFile());
    }
    double pageDelayMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<PagingHome>();
        clsResidents residents;
        residents.Init(home->db());
        residents.Load(-1);
        QElapsedTimer raised;
        state.ResumeTiming();
        {
            ImportProgress progress(nullptr, "Importing Residents");
            ResidentsCsv::ImportCounts counts;
            ResidentsCsv::importFrom(residents, home->db(), path, ResidentsCsv::ImportMode::Bulk,
                                     counts, [&](int line) {
                                         if (!raised.isValid()) {
                                             home->dsd.incoming = "NN0001\r";
                                             raised.start();
                                         }
                                         progress.linesRead(line);
                                     });
            if (counts.added != ResidentCount)
                state.SkipWithError("not every resident was imported");
        }
        state.PauseTiming();
        // The call was raised during the import; wait for its page if it has not gone yet.
        QElapsedTimer waited;
        waited.start();
        while (!home->pager.written.isValid() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!home->pager.written.isValid())
            state.SkipWithError("the call was never paged");
        else
            pageDelayMs = static_cast<double>(raised.elapsed() - home->pager.written.elapsed());
        home.reset();
        state.ResumeTiming();
    }
    state.counters["page_delay_ms"] = pageDelayMs;
}
BENCHMARK(BM_Import5000WhilePaging)->Unit(benchmark::kMillisecond)->Iterations(3);

// One search keystroke on a list of 5,000: the list rebuilt and drawn.
void BM_SearchRedraw5000(benchmark::State& state) {
    const BenchDatabase database("bench-search");
    const QSqlDatabase& db = database.db();
    {
        SqlTransaction transaction(db);
        for (int i = 1; i <= ResidentCount; ++i)
            Database::execute(
                db, "INSERT INTO Residents (Firstname, Surname) VALUES (?, ?)",
                {FirstNames.at(i % 10), Surnames.at(i / 10 % 10) + " " + QString::number(i)});
        transaction.commit();
    }
    {
        NoPrompt prompt;
        NoMainWindow mainWindow;
        frmResidents window(db, prompt, mainWindow);
        window.show();
        QApplication::processEvents();
        auto* search = window.findChild<SearchBox*>();
        auto* text = window.findChild<QLineEdit*>("txtSearch");
        // A keystroke that keeps most rows ("a"), then its removal (every row).
        bool narrow = true;
        for (auto _ : state) {
            text->setText(narrow ? "a" : "");
            search->search();
            QApplication::processEvents();
            narrow = !narrow;
        }
    }
}
BENCHMARK(BM_SearchRedraw5000)->Unit(benchmark::kMillisecond);

} // namespace
