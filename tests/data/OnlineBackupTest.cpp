#include "OnlineBackup.h"
#include "TestDatabase.h"

#include "Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OnlineBackupTest : public ::testing::Test {
protected:
    OnlineBackupTest() {
        database.execute(
            "INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Mary', 'Smith', 0)");
    }

    QString surname() const {
        return database.scalar("SELECT Surname FROM Residents ORDER BY ID LIMIT 1").toString();
    }

    TestDatabase database;
    QTemporaryDir dir;
    OnlineBackup copy;
};

TEST_F(OnlineBackupTest, ACopyReplacesTheOpenDatabaseWhichStaysUsableInItsJournalMode) {
    const QString saved = dir.filePath("saved.VelmoraBackup");
    ASSERT_TRUE(copy.copyFile(database.path(), saved));
    database.execute("UPDATE Residents SET Surname = 'Jones'");
    ASSERT_EQ(surname(), "Jones");

    ASSERT_TRUE(copy.copyInto(saved, database.db())) << copy.errorText().toStdString();
    EXPECT_EQ(surname(), "Smith");
    EXPECT_EQ(database.scalar("PRAGMA journal_mode").toString(), "wal");
    database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Tom', 'Ng', 0)");
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Residents").toInt(), 2);
    // A second connection, as the screens may hold, sees the restored data too.
    QSqlDatabase other = database.openSecondConnection();
    EXPECT_EQ(Database::scalar(other, "SELECT count(*) FROM Residents").toInt(), 2);
}

TEST_F(OnlineBackupTest, AFailedCopyLeavesTheDestinationAsItWas) {
    const QString text = dir.filePath("notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database at all, just some text that is long enough to have a header");
    file.close();

    EXPECT_FALSE(copy.copyInto(text, database.db()));
    EXPECT_NE(copy.errorNumber(), 0);
    EXPECT_FALSE(copy.errorText().isEmpty());
    EXPECT_EQ(surname(), "Smith");

    const QString existing = dir.filePath("existing.VelmoraBackup");
    ASSERT_TRUE(copy.copyFile(database.path(), existing));
    database.execute("UPDATE Residents SET Surname = 'Jones'");
    EXPECT_FALSE(copy.copyFile(text, existing));
    EXPECT_FALSE(QFile::exists(existing + ".part"));
    ASSERT_TRUE(copy.copyInto(existing, database.db()));
    EXPECT_EQ(surname(), "Smith");

    EXPECT_FALSE(copy.copyInto(dir.filePath("missing"), database.db()));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

} // namespace
