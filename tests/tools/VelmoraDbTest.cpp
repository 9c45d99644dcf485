#include "Database.h"
#include "VelmoraDbTool.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A database made by the tool, with one settings row written by `insertSettings`.
void createWithSettings(const QString& path, const QString& insertSettings) {
    ASSERT_EQ(velmoraDb({"create", path}).exitCode, 0);
    {
        QSqlDatabase db = Database::open(path, "settings");
        Database::execute(db, insertSettings);
        db.close();
    }
    QSqlDatabase::removeDatabase("settings");
}

QByteArray digest(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST(VelmoraDb, CreatesACurrentDatabaseAndRefusesAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.mdb");
    const ToolRun created = velmoraDb({"create", path});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();

    const QByteArray before = digest(path);
    const ToolRun again = velmoraDb({"create", path});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("already exists"));
    EXPECT_EQ(digest(path), before);

    const ToolRun check = velmoraDb({"check", path});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_TRUE(check.out.contains("integrity ok"));
    EXPECT_TRUE(check.out.contains("table CallTransactions rows 0"));
    EXPECT_TRUE(check.out.contains("table PagerMacro rows 0"));
}

TEST(VelmoraDb, UpgradePrintsTheVersionLast) {
    QTemporaryDir dir;
    const QString path = dir.filePath("db.mdb");
    createWithSettings(path, "INSERT INTO Settings (AdminPassword) VALUES ('')");
    const ToolRun upgraded = velmoraDb({"upgrade", path});
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_EQ(upgraded.out.trimmed().split('\n').last(), "version 17");
    EXPECT_TRUE(velmoraDb({"check", path}).out.contains("version 17"));
}

TEST(VelmoraDb, RefusesMissingFilesAndFilesThatAreNoDatabase) {
    QTemporaryDir dir;
    const ToolRun missing = velmoraDb({"upgrade", dir.filePath("none.mdb")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains("does not exist"));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.mdb")));

    const QString text = dir.filePath("notes.mdb");
    QFile file(text);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QByteArray before = digest(text);
    for (const char* command : {"check", "upgrade"}) {
        const ToolRun r = velmoraDb({command, text});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("not a usable database")) << r.err.toStdString();
    }
    EXPECT_EQ(digest(text), before);
    EXPECT_EQ(velmoraDb({"frobnicate", text}).exitCode, 2);
}

TEST(VelmoraDb, AFailedUpgradeStepIsReportedAndLeavesTheVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    // A version-7 database whose PagerMacro already has the version-8 column.
    createWithSettings(path,
                       "INSERT INTO Settings (AdminPassword, DatabaseVersion) VALUES ('', 7)");
    const ToolRun r = velmoraDb({"upgrade", path});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("version 8")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("SendToDeviceCode")) << r.err.toStdString();
    EXPECT_TRUE(velmoraDb({"check", path}).out.contains("version 7"));
}

TEST(VelmoraDb, CheckCountsThePagesByWhatBecameOfThemAndTheCallsByTheirLength) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.mdb");
    createWithSettings(path, "INSERT INTO Settings (AdminPassword) VALUES ('')");
    {
        QSqlDatabase db = Database::open(path, "log");
        Database::execute(db, "INSERT INTO CallTransactions (CallPointCode, CallStart, CallEnd, "
                              "DurationSeconds) VALUES ('0130', '2026-12-07 10:00:00', "
                              "'2026-12-07 10:02:00', 120), ('0131', '2026-12-07 10:00:00', "
                              "'2026-12-07 10:01:00', NULL), ('0132', '2026-12-07 10:05:00', "
                              "NULL, NULL)");
        Database::execute(db, "INSERT INTO CallTransactionPagers (TransactionID, PageState) "
                              "VALUES (1, NULL), (1, 1), (1, 1), (2, 2), (3, 0)");
        db.close();
    }
    QSqlDatabase::removeDatabase("log");
    const QString out = velmoraDb({"check", path}).out;
    for (const char* line :
         {"pages logged before page states 1\n", "pages waiting 1\n", "pages left 2\n",
          "pages never left 1\n", "calls closed with duration 1\n",
          "calls closed without duration 1\n", "calls open 1\n"})
        EXPECT_TRUE(out.contains(line)) << line << out.toStdString();
}

} // namespace
