#include "DatabaseFileCheck.h"
#include "TestDatabase.h"

#include "OnlineBackup.h"
#include "UpgradeDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DatabaseFileCheckTest : public ::testing::Test {
protected:
    DatabaseFileCheckTest() {
        database.execute("INSERT INTO Settings (AdminPassword) VALUES ('x')");
    }

    // A backup of the test database as the program makes one.
    QString copy(const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(OnlineBackup().copyFile(database.path(), path));
        return path;
    }

    TestDatabase database;
    QTemporaryDir dir;
};

TEST_F(DatabaseFileCheckTest, AConfiguredDatabaseIsUsableAndTellsItsVersion) {
    const DatabaseFileCheck check(copy("good.VelmoraBackup"));
    EXPECT_TRUE(check.isUsable()) << check.problem().toStdString();
    EXPECT_EQ(check.version(), CurrentDatabaseVersion);
}

TEST_F(DatabaseFileCheckTest, FilesThatAreNoVelmoraDatabaseAreRefusedWithTheReason) {
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Residents to visit on Monday: Mary, John\n");
    text.close();
    EXPECT_TRUE(
        DatabaseFileCheck(text.fileName()).problem().startsWith("The file is not a database"));

    const QString truncated = copy("truncated.VelmoraBackup");
    QFile file(truncated);
    ASSERT_TRUE(file.resize(file.size() / 2));
    EXPECT_FALSE(DatabaseFileCheck(truncated).isUsable());

    database.execute("UPDATE Settings SET DatabaseVersion = ?", {CurrentDatabaseVersion + 1});
    const DatabaseFileCheck newer(copy("newer.VelmoraBackup"));
    EXPECT_EQ(newer.problem(),
              QString("The database is of schema version %1, made by a newer Velmora than this "
                      "one (version %2).")
                  .arg(CurrentDatabaseVersion + 1)
                  .arg(CurrentDatabaseVersion));

    database.execute("DELETE FROM Settings");
    EXPECT_TRUE(DatabaseFileCheck(copy("unconfigured.VelmoraBackup"))
                    .problem()
                    .startsWith("The database has no settings row"));

    database.execute("DROP TABLE CallTransactionPagers");
    EXPECT_EQ(DatabaseFileCheck(copy("other.VelmoraBackup")).problem(),
              "The database has no table CallTransactionPagers: it is not a Velmora database.");

    EXPECT_EQ(DatabaseFileCheck(dir.filePath("missing.VelmoraBackup")).problem(),
              "The file does not exist.");
}

TEST_F(DatabaseFileCheckTest, TheCheckLeavesTheFileAsItWas) {
    const QString path = copy("good.VelmoraBackup");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_TRUE(DatabaseFileCheck(path).isUsable());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

} // namespace
