#include "AlertSound.h"
#include "Database.h"
#include "EngineReporter.h"
#include "PagingEngine.h"
#include "Pause.h"
#include "PseudoTerminal.h"
#include "QtSerialLine.h"
#include "RememberedValues.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportFileExport.h"
#include "ReportProgress.h"
#include "SqlTransaction.h"
#include "SystemClock.h"
#include "TestDatabase.h"
#include "rptActivityOverview.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <poll.h>
#include <unistd.h>

namespace {

struct QuietDevices : AlertSound, Pause, EngineReporter {
    void play() override {}
    void pause(int) override {}
    void reportError(const QString&, const QString&) override {}
};

// A year of a busy home: 500,000 calls, each paged to two pagers, in plain inserts.
void fillYear(const TestDatabase& database) {
    constexpr int Calls = 500000;
    const QSqlDatabase& db = database.db();
    SqlTransaction year(db);
    QSqlQuery call(db);
    call.prepare("INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode, CallStart, "
                 "CallEnd) VALUES (?, ?, 'NN', ?, ?)");
    QSqlQuery page(db);
    page.prepare("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, "
                 "PagerUser, DateTimePageSent) VALUES (?, ?, 'Night staff', 'Anna', ?)");
    const QDateTime first(QDate(2025, 1, 1), QTime(0, 0));
    for (int i = 0; i < Calls; ++i) {
        const QDateTime start = first.addSecs(qint64(i) * 63);
        const QString number = QStringLiteral("%1").arg(100 + i % 60, 4, 10, QLatin1Char('0'));
        call.addBindValue(number);
        call.addBindValue("Room " + QString::number(i % 60));
        call.addBindValue(start.toString("yyyy-MM-dd HH:mm:ss"));
        call.addBindValue(start.addSecs(45).toString("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(call.exec());
        const qint64 id = call.lastInsertId().toLongLong();
        for (int pager = 1; pager <= 2; ++pager) {
            page.addBindValue(id);
            page.addBindValue(pager);
            page.addBindValue(start.addSecs(1).toString("yyyy-MM-dd HH:mm:ss"));
            ASSERT_TRUE(page.exec());
        }
    }
    year.commit();
}

// What the pager unit has received so far, without waiting.
QByteArray readAvailable(const PseudoTerminal& terminal) {
    QByteArray received;
    pollfd ready{terminal.masterFd(), POLLIN, 0};
    char buffer[4096];
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        const ssize_t n = read(terminal.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    return received;
}

} // namespace

// A month's activity report exported to TIFF while calls arrive on the serial lines (pseudo-
// terminals the engine opens as it opens the home's ports): every call's first page leaves
// within two seconds of its code, because the export runs beside the engine, not on its thread.
TEST(ExportWhilePaging, AMonthOfABusyYearToTiffHoldsNoCallUp) {
    TestDatabase database;
    database.execute("INSERT INTO Settings (AdminPassword, MessagePager, MessagePagerCancelled, "
                     "MessageWorkstation, WatchdogEnabled, WatchdogMinuteValue, "
                     "DefaultWaitSecondsBetweenPages, PageUsesHandshake) VALUES ('x', "
                     "'Paging %PU: Go to %CN', 'Cancelled: %CN', '%CN', 0, 30, 0, 0)");
    database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                     "CurrentResident) VALUES ('0130', 'Room 12', 0, 0)");
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES ('Night staff', 600, 1, 1, 0)");
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (7, 'Anna', '1001', 1, 1)");
    database.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 1)");
    QElapsedTimer filling;
    filling.start();
    fillYear(database);
    std::printf("[ figures  ] 500,000 calls logged in %.1f s\n", filling.elapsed() / 1000.0);

    PseudoTerminal dsdUnit;
    PseudoTerminal pagerUnit;
    ASSERT_TRUE(dsdUnit.isValid()) << dsdUnit.errorString().toStdString();
    ASSERT_TRUE(pagerUnit.isValid()) << pagerUnit.errorString().toStdString();
    RememberedValues::SaveRememberedPort(0, dsdUnit.slaveName());
    RememberedValues::SaveRememberedPort(1, pagerUnit.slaveName());
    SystemClock clock;
    QtSerialLine dsdLine(QtSerialLine::dsdLine());
    QtSerialLine pagerLine(QtSerialLine::pagerUnitLine());
    QuietDevices devices;
    PagingEngine engine(database.db(), {clock, dsdLine, pagerLine, devices, devices, devices, {}});
    engine.start();
    ASSERT_TRUE(dsdLine.isOpen());
    ASSERT_TRUE(pagerLine.isOpen());

    // A call every three seconds, raised and cancelled; the time of each code and of its page.
    QElapsedTimer elapsed;
    elapsed.start();
    QList<qint64> raised;
    QList<qint64> paged;
    QByteArray received;
    QTimer calls;
    QObject::connect(&calls, &QTimer::timeout, [&] {
        if (raised.size() > paged.size())
            return;
        ASSERT_TRUE(dsdUnit.write("NC0130\rNN0130\r"));
        raised << elapsed.elapsed();
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        received += readAvailable(pagerUnit);
        for (qsizetype page = received.indexOf("Paging Anna"); page >= 0;
             page = received.indexOf("Paging Anna")) {
            if (paged.size() < raised.size())
                paged << elapsed.elapsed();
            received.remove(0, page + 1);
        }
    });
    calls.start(3000);
    watch.start(10);

    const rptActivityOverview layout({QDateTime(QDate(2025, 6, 1), QTime(0, 0)),
                                      QDateTime(QDate(2025, 6, 30), QTime(23, 59, 59)),
                                      {}});
    const QString path = QDir(database.folder()).filePath("june.tif");
    QElapsedTimer exporting;
    exporting.start();
    int pages = 0;
    ASSERT_TRUE(
        ReportProgress(nullptr, "Export", "Exporting...")
            .run(database.path(), [&](const QSqlDatabase& db) {
                const ReportDocument document =
                    ReportEngine::run(layout, *ReportData::fetch(db, layout.query()), QDateTime());
                pages = static_cast<int>(document.pages.size());
                ReportFileExport::write(*ReportFileExport::exporterFor(path), document, path);
            }));
    const double seconds = exporting.elapsed() / 1000.0;
    calls.stop();
    QElapsedTimer settle;
    settle.start();
    while (paged.size() < raised.size() && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    watch.stop();

    qint64 worst = 0;
    for (qsizetype i = 0; i < paged.size(); ++i)
        worst = std::max(worst, paged[i] - raised[i]);
    std::printf("[ figures  ] June: %d pages to TIFF, %.1f s, %lld bytes; %lld calls, slowest "
                "first page %lld ms\n",
                pages, seconds, static_cast<long long>(QFileInfo(path).size()),
                static_cast<long long>(raised.size()), static_cast<long long>(worst));
    ASSERT_GE(raised.size(), 2);
    EXPECT_EQ(paged.size(), raised.size());
    EXPECT_LE(worst, 2000);
}
