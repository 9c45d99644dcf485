// The whole program on real pseudo-terminals: velmora --headless reads codes from one and pages
// on the other, against a real database file.
#include "Database.h"
#include "ProgramFolder.h"
#include "PseudoLine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <gmock/gmock.h>

#include <chrono>

using ::testing::ElementsAre;

namespace {

class HeadlessPagingTest : public ::testing::Test {
protected:
    QString databasePath() const { return folder.filePath("Devadod.mdb"); }

    void createDatabase() { ProgramFolder::createDatabase(databasePath(), 3, 1, true); }

    void startVelmora(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(folder.environment());
        process.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora", arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Waits until the program has printed the line that its engine runs.
    static bool waitForEngine(QProcess& process) {
        QByteArray output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!output.contains("Velmora runs without windows") &&
               std::chrono::steady_clock::now() < deadline) {
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
        }
        return output.contains("Velmora runs without windows");
    }

    // Waits until the log's first page row says the page left, read beside the running program.
    bool waitForPageLeft() const {
        const QString name = QUuid::createUuid().toString();
        bool left = false;
        {
            const QSqlDatabase db = Database::openReadOnly(databasePath(), name);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!left && std::chrono::steady_clock::now() < deadline) {
                left = Database::scalar(db, "SELECT count(*) FROM CallTransactionPagers "
                                            "WHERE PageState = 1")
                           .toInt() > 0;
                if (!left)
                    QThread::msleep(50);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return left;
    }

    ProgramFolder folder;
};

TEST_F(HeadlessPagingTest, ACallIsPagedRepeatedAndCancelledOnTheRealLinesAndLogged) {
    createDatabase();
    PseudoLine dsd(folder.filePath("com/COM5"));
    PseudoLine pagerUnit(folder.filePath("com/COM6"));
    ASSERT_TRUE(dsd.isValid() && pagerUnit.isValid());
    QProcess velmora;
    startVelmora(velmora, {"--headless", "--db", databasePath()});
    ASSERT_TRUE(waitForEngine(velmora));

    dsd.send("NN0130\r");
    const QByteArray pages = pagerUnit.readCommands(4, std::chrono::seconds(15));
    dsd.send("NC0130\r");
    const QByteArray all = pagerUnit.readCommands(6, std::chrono::seconds(10));

    EXPECT_EQ(all, QByteArray("CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith\r"
                              "CA1002 3 Paging Bob: Go to Room 12 Patient Mary Smith\r"
                              "CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith\r"
                              "CA1002 3 Paging Bob: Go to Room 12 Patient Mary Smith\r"
                              "CA1001 3 Cancelled: Room 12\r"
                              "CA1002 3 Cancelled: Room 12\r"));
    velmora.terminate();
    ASSERT_TRUE(velmora.waitForFinished(5000));
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.exitCode(), 0);

    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = Database::open(databasePath(), name);
        EXPECT_EQ(Database::scalar(db,
                                   "SELECT CallPointCode || '|' || CallPoint || '|' || CallCode "
                                   "|| '|' || (CallEnd > CallStart) FROM CallTransactions"),
                  "0130|Room 12|NN|1");
        EXPECT_EQ(Database::scalar(db, "SELECT count(*) FROM CallTransactions"), 1);
        QSqlQuery rows(db);
        rows.exec("SELECT TransactionID || '|' || PagerNumber || '|' || PagerGroup || '|' || "
                  "PagerUser FROM CallTransactionPagers ORDER BY ID");
        QStringList logged;
        while (rows.next())
            logged << rows.value(0).toString();
        EXPECT_THAT(logged, ElementsAre("1|7|Night staff|Anna", "1|8|Night staff|Bob",
                                        "1|7|Night staff|Anna", "1|8|Night staff|Bob"));
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(HeadlessPagingTest, ACallOpenWhenTheProgramWasKilledIsPagedAgainAfterTheRestart) {
    ProgramFolder::createDatabase(databasePath(), 600, 0, false);
    PseudoLine dsd(folder.filePath("com/COM5"));
    PseudoLine pagerUnit(folder.filePath("com/COM6"));
    ASSERT_TRUE(dsd.isValid() && pagerUnit.isValid());
    {
        QProcess velmora;
        startVelmora(velmora, {"--headless", "--db", databasePath()});
        ASSERT_TRUE(waitForEngine(velmora));
        dsd.send("NN0130\r");
        ASSERT_FALSE(pagerUnit.readCommands(1, std::chrono::seconds(10)).isEmpty());
        // Killed once the page's row says it left: a kill between the write to the line and that
        // row's update leaves a page the log cannot vouch for, which the next start marks as
        // stopped.
        ASSERT_TRUE(waitForPageLeft());
        velmora.kill();
        ASSERT_TRUE(velmora.waitForFinished(5000));
    }
    QProcess velmora;
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    startVelmora(velmora, {"--headless", "--db", databasePath()});
    // Counted from the engine's start: how long a sanitized build takes to load on a busy
    // machine is not the engine's doing.
    ASSERT_TRUE(waitForEngine(velmora));
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The line holds everything the pager unit received: the page before the kill, then the
    // call paged again.
    const QByteArray page("CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith\r");
    EXPECT_EQ(pagerUnit.readCommands(2, std::chrono::seconds(8)), page + page);
    RecordProperty("ResumedPageAfterEngineStartMs", static_cast<int>(sinceStart.elapsed()));
    RecordProperty("ResumedPageAfterLaunchMs", static_cast<int>(sinceLaunch.elapsed()));
    EXPECT_LT(sinceStart.elapsed(), 5000);
    dsd.send("NC0130\r");
    EXPECT_EQ(pagerUnit.readCommands(3, std::chrono::seconds(10)),
              page + page + "CA1001 3 Cancelled: Room 12\r");
    velmora.terminate();
    ASSERT_TRUE(velmora.waitForFinished(5000));

    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = Database::open(databasePath(), name);
        EXPECT_EQ(Database::scalar(db, "SELECT count(*) FROM CallTransactions"), 1);
        EXPECT_EQ(Database::scalar(db, "SELECT (CallEnd IS NOT NULL) || '|' || "
                                       "(DurationSeconds >= 0) FROM CallTransactions"),
                  "1|1");
        EXPECT_EQ(Database::scalar(db, "SELECT group_concat(TransactionID || ':' || PageState) "
                                       "FROM CallTransactionPagers")
                      .toString(),
                  "1:1,1:1");
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(HeadlessPagingTest, ACallThatReachesNobodyIsPrintedAsAnAlarmUntilItEnds) {
    createDatabase();
    PseudoLine dsd(folder.filePath("com/COM5"));
    PseudoLine pagerUnit(folder.filePath("com/COM6"));
    ASSERT_TRUE(dsd.isValid() && pagerUnit.isValid());
    QProcess velmora;
    startVelmora(velmora, {"--headless", "--db", databasePath()});
    ASSERT_TRUE(waitForEngine(velmora));

    const auto waitForError = [&](const QByteArray& text) {
        QByteArray errors;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!errors.contains(text) && std::chrono::steady_clock::now() < deadline) {
            velmora.waitForReadyRead(100);
            errors += velmora.readAllStandardError();
        }
        return errors.contains(text);
    };
    dsd.send("NN0999\r");
    EXPECT_TRUE(waitForError("ALARM: Call point 999 is calling and no pager can be reached: it "
                             "has no pager group\n"));
    dsd.send("NC0999\r");
    EXPECT_TRUE(waitForError("Alarm ended"));
    velmora.terminate();
    EXPECT_TRUE(velmora.waitForFinished(5000));
}

TEST_F(HeadlessPagingTest, ASecondStartEndsAtOnceWhileTheFirstRuns) {
    createDatabase();
    QProcess first;
    startVelmora(first, {"--headless", "--db", databasePath()});
    ASSERT_TRUE(waitForEngine(first));
    QProcess second;
    startVelmora(second, {"--headless", "--db", databasePath()});
    ASSERT_TRUE(second.waitForFinished(3000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(5000));
}

TEST_F(HeadlessPagingTest, AMissingDatabaseEndsWithTheMessageAndStatusOne) {
    QProcess velmora;
    startVelmora(velmora, {"--headless", "--db", databasePath()});
    ASSERT_TRUE(velmora.waitForFinished(5000));
    EXPECT_EQ(velmora.exitCode(), 1);
    EXPECT_EQ(velmora.readAllStandardError(), "The Velmora Database cannot be found, the "
                                              "application is now exiting gracefully.\n");
}

TEST_F(HeadlessPagingTest, WithoutSettingsItWarnsAndRunsOnTheDefaults) {
    Database::createFile(databasePath());
    QProcess velmora;
    startVelmora(velmora, {"--headless", "--db", databasePath()});
    ASSERT_TRUE(waitForEngine(velmora));
    EXPECT_TRUE(velmora.readAllStandardError().contains("has no settings row"));
    velmora.kill();
    velmora.waitForFinished(5000);
}

} // namespace
