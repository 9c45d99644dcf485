// velmora-db backup on the database that velmora --headless is paging from: the copy is a whole,
// consistent database however busy the engine is.
#include "ProgramFolder.h"
#include "SimulatorProcess.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QString tool(const QString& name) {
    return qEnvironmentVariable("VELMORA_BIN_DIR") + "/" + name;
}

// Runs velmora-db to its end; its exit code, and its standard output in `output`.
int velmoraDb(const QStringList& arguments, QString& output) {
    QProcess process;
    process.start(tool("velmora-db"), arguments);
    if (!process.waitForFinished(15000))
        return -1;
    output =
        QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitCode();
}

TEST(BackupWhilePagingTest, BackupsTakenWhileTheEngineLogsEveryTickPassTheIntegrityCheck) {
    ProgramFolder folder;
    const QString database = folder.filePath("Devadod.mdb");
    // The group pages at every tick, so the log is written all the time.
    ProgramFolder::createDatabase(database, 0, 100000, true);
    SimulatorProcess sim({"--dir", folder.comFolder(), "--dsd", "5", "--pager", "6"});
    ASSERT_TRUE(sim.nextLine(5000).startsWith("velmora-sim: DSD on"));
    QProcess velmora;
    velmora.setProcessEnvironment(folder.environment());
    velmora.start(tool("velmora"), {"--headless", "--db", database});
    ASSERT_TRUE(velmora.waitForStarted());
    sim.type("NN0130");
    ASSERT_TRUE(sim.nextLine(15000).contains("CA100")) << "the engine never paged";

    for (int i = 1; i <= 5; ++i) {
        const QString backup = folder.filePath(QString("backup%1.VelmoraBackup").arg(i));
        QString output;
        ASSERT_EQ(velmoraDb({"backup", database, backup}, output), 0) << output.toStdString();
        EXPECT_EQ(velmoraDb({"check", backup}, output), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("integrity ok")) << output.toStdString();
        EXPECT_FALSE(output.contains("table CallTransactionPagers rows 0\n"))
            << output.toStdString();
        sim.nextLine(1500);
    }

    velmora.terminate();
    ASSERT_TRUE(velmora.waitForFinished(5000));
    EXPECT_EQ(velmora.exitCode(), 0);
}

TEST(BackupWhilePagingTest, ABackupOfAMissingDatabaseFailsAndWritesNothing) {
    ProgramFolder folder;
    QString output;
    EXPECT_EQ(
        velmoraDb({"backup", folder.filePath("missing.mdb"), folder.filePath("copy")}, output), 1);
    EXPECT_TRUE(output.contains("does not exist")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("copy")));
}

} // namespace
