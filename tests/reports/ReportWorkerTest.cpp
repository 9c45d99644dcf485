#include "Database.h"
#include "ReportProgress.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

namespace {

QProgressDialog* visibleProgress() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(window);
            progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

// Work that goes on until cancelled or until its time is up.
void busyFor(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds) {
        ReportWorker::checkpoint();
        QThread::msleep(10);
    }
}

TEST(ReportWorker, LongWorkLetsTheTimersRunAndShowsProgressAfterHalfASecond) {
    int ticks = 0;
    QTimer engineTimer;
    QObject::connect(&engineTimer, &QTimer::timeout, [&] { ++ticks; });
    engineTimer.start(50);
    bool progressAtFirst = true;
    bool progressLater = false;
    QTimer::singleShot(200, [&] { progressAtFirst = visibleProgress() != nullptr; });
    QTimer::singleShot(900, [&] { progressLater = visibleProgress() != nullptr; });
    EXPECT_TRUE(ReportProgress(nullptr, "Report", "Working...").run([] { busyFor(1200); }));
    EXPECT_GE(ticks, 10);
    EXPECT_FALSE(progressAtFirst);
    EXPECT_TRUE(progressLater);
    EXPECT_EQ(visibleProgress(), nullptr);
}

TEST(ReportWorker, CancelStopsTheWorkAtItsNextCheckpointAndSaysNothing) {
    QTimer::singleShot(700, [] {
        QProgressDialog* progress = visibleProgress();
        ASSERT_NE(progress, nullptr);
        progress->findChild<QPushButton*>()->click();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    ReportProgress progress(nullptr, "Report", "Working...");
    EXPECT_FALSE(progress.run([] { busyFor(20000); }));
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_TRUE(progress.failure().isEmpty());
}

TEST(ReportWorker, PagesReachTheStartingThreadWhileTheWorkGoesOn) {
    const auto pageSaying = [](const QString& text) {
        ReportItem item;
        item.text = text;
        ReportPage page;
        page.items.push_back(item);
        return page;
    };
    std::atomic<int> received{0};
    QStringList texts;
    ReportProgress progress(nullptr, "Report", "Working...");
    progress.onPage([&](const ReportPage& page) {
        texts << page.items.front().text;
        ++received;
    });
    EXPECT_TRUE(progress.run([&] {
        ReportWorker::handOver(pageSaying("1"));
        // The rest of the work waits until the first page has arrived.
        QElapsedTimer waited;
        waited.start();
        while (received == 0) {
            if (waited.elapsed() > 5000)
                throw std::runtime_error("The first page arrives only after the work.");
            QThread::msleep(5);
        }
        ReportWorker::handOver(pageSaying("2"));
    })) << progress.failure().toStdString();
    EXPECT_EQ(texts, (QStringList{"1", "2"}));
}

TEST(ReportWorker, TheWorkReadsItsOwnReadOnlyConnectionAndAFailureIsTold) {
    TestDatabase database;
    database.execute(
        "INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Mary', 'Smith', 0)");
    QString surname;
    ReportProgress reading(nullptr, "Report", "Reading...");
    EXPECT_TRUE(reading.run(database.path(), [&](const QSqlDatabase& db) {
        surname = Database::scalar(db, "SELECT Surname FROM Residents").toString();
    }));
    EXPECT_EQ(surname, "Smith");

    ReportProgress writing(nullptr, "Report", "Writing...");
    EXPECT_FALSE(writing.run(database.path(), [](const QSqlDatabase& db) {
        Database::execute(db, "DELETE FROM Residents");
    }));
    EXPECT_TRUE(writing.failure().contains("readonly")) << writing.failure().toStdString();
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Residents").toInt(), 1);
}

} // namespace
