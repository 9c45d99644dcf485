#include "DatabaseBackup.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class BackupTest : public ::testing::Test {
protected:
    BackupTest() {
        database.execute("INSERT INTO Settings (AdminPassword) VALUES ('x')");
        database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, 0)",
                         {"Mary", "Smith"});
    }

    bool backUp(bool administrator) { return backUp(database.path(), administrator); }
    bool backUp(const QString& databasePath, bool administrator) {
        DatabaseBackup command(prompt, [this](const QString& folder, const QString& name) {
            dialogFolder = folder;
            dialogName = name;
            return answer;
        });
        return command.run(databasePath, administrator, Today);
    }

    QString backupFolder() const { return QDir(database.folder()).filePath("Backup"); }
    QString proposedPath() const {
        return QDir(backupFolder()).filePath("Backup2026-12-07.VelmoraBackup");
    }

    // The residents' surnames in a backup file, read as a database.
    QStringList surnamesIn(const QString& path) {
        QSqlDatabase copy = Database::open(path, "backup-check");
        QStringList names;
        {
            QSqlQuery query("SELECT Surname FROM Residents ORDER BY ID", copy);
            while (query.next())
                names << query.value(0).toString();
        }
        copy.close();
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase("backup-check");
        return names;
    }

    static inline const QDate Today{2026, 12, 7};
    TestDatabase database;
    ScriptedPrompt prompt;
    QString answer;
    QString dialogFolder;
    QString dialogName;
};

// Given with --db, the database may have any name in any folder: that file is copied, into the
// Backup folder beside it.
TEST_F(BackupTest, ADatabaseOfAnotherNameIsCopiedIntoTheBackupFolderBesideIt) {
    const QString folder = QDir(database.folder()).filePath("elsewhere");
    const QString other = QDir(folder).filePath("home.db");
    ASSERT_TRUE(QDir().mkpath(folder));
    Database::createFile(other);
    {
        const QSqlDatabase db = Database::open(other, "other");
        Database::execute(db, "INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, 0)",
                          {"Ann", "Jones"});
    }
    QSqlDatabase::removeDatabase("other");
    answer = QDir(folder).filePath("Backup/home.VelmoraBackup");
    EXPECT_TRUE(backUp(other, true));
    EXPECT_EQ(dialogFolder, QDir(folder).filePath("Backup"));
    EXPECT_EQ(surnamesIn(answer), QStringList{"Jones"});
}

TEST_F(BackupTest, TheFirstBackupCreatesTheFolderAndHoldsTheDataOfTheMoment) {
    answer = proposedPath();
    EXPECT_TRUE(backUp(false));
    EXPECT_EQ(dialogFolder, backupFolder());
    EXPECT_EQ(dialogName, "Backup2026-12-07.VelmoraBackup");
    EXPECT_TRUE(prompt.messages.empty());
    // A write after the copy is not in it, though the source is open in WAL mode throughout.
    database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Tom', 'Ng', 0)");
    EXPECT_EQ(surnamesIn(proposedPath()), QStringList{"Smith"});
    EXPECT_FALSE(QFile::exists(proposedPath() + "-wal"));
    // It holds the residents' details: its owner alone reads it.
    EXPECT_EQ(QFile::permissions(proposedPath()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(BackupTest, TheDatabaseInUseAndItsLogFilesAreNoTarget) {
    const QString live = database.path();
    for (const QString& target :
         {live, live + "-wal", live + "-shm", QDir(backupFolder()).filePath("../Devadod.mdb")}) {
        prompt.messages.clear();
        answer = target;
        EXPECT_FALSE(backUp(true)) << target.toStdString();
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_TRUE(prompt.messages[0].text.startsWith("A backup cannot be saved as "));
        EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::Exclamation);
    }
    // The database is the one in use still, and goes on logging.
    database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Tom', 'Ng', 0)");
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Residents").toInt(), 2);
    EXPECT_TRUE(QDir(backupFolder()).isEmpty());
}

TEST_F(BackupTest, AUserMayNotOverwriteButAnotherNameWorks) {
    answer = proposedPath();
    ASSERT_TRUE(backUp(false));
    database.execute("UPDATE Residents SET Surname = 'Jones'");
    EXPECT_FALSE(backUp(false));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              "While user-level access to Velmora create Backups is possible, you are not "
              "permitted to backup over an existing file. Please change the filename or enable "
              "the Administrator account");
    EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::Information);
    EXPECT_EQ(surnamesIn(proposedPath()), QStringList{"Smith"});

    answer = QDir(backupFolder()).filePath("Second.VelmoraBackup");
    EXPECT_TRUE(backUp(false));
    EXPECT_EQ(surnamesIn(answer), QStringList{"Jones"});
}

TEST_F(BackupTest, AnAdministratorOverwritesWithoutAQuestion) {
    answer = proposedPath();
    ASSERT_TRUE(backUp(true));
    database.execute("UPDATE Residents SET Surname = 'Jones'");
    EXPECT_TRUE(backUp(true));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(surnamesIn(proposedPath()), QStringList{"Jones"});
}

TEST_F(BackupTest, ACancelledDialogCopiesNothing) {
    EXPECT_FALSE(backUp(true));
    EXPECT_TRUE(QDir(backupFolder()).isEmpty());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(BackupTest, AFailedCopyShowsTheErrorAndLeavesNoPartialFile) {
    answer = QDir(backupFolder()).filePath("missing-folder/copy.VelmoraBackup");
    EXPECT_FALSE(backUp(true));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Backup failed. Error 14 - "));
    EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::None);
    EXPECT_TRUE(QDir(backupFolder()).isEmpty());
}

} // namespace
