#include "AdministratorMode.h"
#include "Database.h"
#include "OnlineBackup.h"
#include "ShellFixture.h"
#include "UpgradeDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolBar>

#include <functional>

namespace {

// A home with one call point, Room 12 (0130), paged to the group of one pager.
class RestoreTest : public ShellFixture {
protected:
    RestoreTest() {
        database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Mary', "
                         "'Smith', 0)");
        database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                         "CurrentResident) VALUES ('0130', 'Room 12', 0, 1)");
        database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, "
                         "Enabled, IsScheduled) VALUES ('Night staff', 60, 5, 1, 0)");
        database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                         "VALUES (7, 'Anna', '1001', 1, 1)");
        database.execute(
            "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 1)");
        QDir().mkpath(backupFolder());
    }

    QString backupFolder() const { return QDir(database.folder()).filePath("Backup"); }

    // A backup of the database as it is now, changed by `change` afterwards.
    QString makeBackup(const QString& name,
                       const std::function<void(const QSqlDatabase&)>& change = {}) {
        const QString path = QDir(backupFolder()).filePath(name);
        EXPECT_TRUE(OnlineBackup().copyFile(database.path(), path));
        if (change) {
            {
                const QSqlDatabase db = Database::open(path, "backup-edit");
                change(db);
            }
            QSqlDatabase::removeDatabase("backup-edit");
        }
        return path;
    }

    // File, Restore... in administrator mode with the file and the answer given.
    void restore(const QString& file, UserPrompt::Answer answer = UserPrompt::Answer::Yes) {
        AdministratorMode::set(true);
        prompt.fileAnswers.push_back(file);
        prompt.yesNoAnswers.push_back(answer);
        window->mnuRestore->trigger();
        // The fixture runs the ticks itself.
        engine->stop();
    }

    QStringList keptFiles() const {
        return QDir(backupFolder()).entryList({"Before restore *"}, QDir::Files);
    }

    QString surname() const {
        return database.scalar("SELECT Surname FROM Residents WHERE ID = 1").toString();
    }
};

TEST_F(RestoreTest, ABackupRestoredWhileACallIsActivePagesItAgainFromTheRestoredData) {
    const QString backup = makeBackup("Backup2026-12-01.VelmoraBackup", [](const QSqlDatabase& db) {
        Database::execute(db, "UPDATE Pagers SET UserName = 'Zoe', CapCode = '2002'");
        Database::execute(db, "INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, "
                              "Macro2) VALUES (1, 'Open gate', 'G1', '')");
    });
    loadWindow();
    call("NN0130\r");
    ASSERT_TRUE(pagerLine.written().contains("CA1001 3 Paging Anna: Go to Room 12\r"));
    const qint32 closedCall = database.scalar("SELECT max(TransID) FROM CallTransactions").toInt();
    pagerLine.writes.clear();
    clock.advance(3);

    restore(backup);
    ASSERT_EQ(prompt.questions.size(), 1);
    EXPECT_TRUE(prompt.questions[0].startsWith(
        "Restore|Replace the database of Velmora with the backup made on " +
        QFileInfo(backup).lastModified().toString("dd/MM/yyyy 'at' HH:mm") + "?"));
    EXPECT_EQ(prompt.fileDialogs, QStringList{"Restore|" + backupFolder() +
                                              "|Velmora backups (*.VelmoraBackup);;All files (*)"});
    EXPECT_TRUE(prompt.messages.empty());

    // The database that went is kept, with the open call closed by the restore.
    ASSERT_EQ(keptFiles(), QStringList{"Before restore 2026-12-07 10-00-04.VelmoraBackup"});
    {
        const QSqlDatabase kept =
            Database::open(QDir(backupFolder()).filePath(keptFiles().first()), "kept");
        EXPECT_EQ(Database::scalar(kept, "SELECT CallEnd FROM CallTransactions WHERE TransID = ?",
                                   {closedCall})
                      .toString(),
                  "2026-12-07 10:00:04");
    }
    QSqlDatabase::removeDatabase("kept");

    // The call goes on in the restored database and is paged to the restored pager.
    EXPECT_EQ(database.scalar("SELECT UserName FROM Pagers").toString(), "Zoe");
    EXPECT_EQ(database
                  .scalar("SELECT count(*) FROM CallTransactions WHERE CallPointCode = "
                          "'0130' AND CallEnd IS NULL")
                  .toInt(),
              1);
    tick();
    EXPECT_EQ(pagerLine.written(), "CA2002 3 Paging Zoe: Go to Room 12\r");
    ASSERT_EQ(engine->tiles().Count(), 1);
    EXPECT_EQ(engine->tiles().Item(0).CallPointNumber(), "130");

    // The cancellation still finds the call, and reaches the pager paged before the restore too.
    pagerLine.writes.clear();
    call("NC0130\r");
    tick();
    EXPECT_TRUE(pagerLine.written().contains("CA2002 3 Cancelled: Room 12\r"));
    EXPECT_TRUE(pagerLine.written().contains("CA1001 3 Cancelled: Room 12\r"));

    QStringList buttons;
    for (const QAction* action : window->bottomToolbar()->actions())
        buttons << action->text();
    EXPECT_TRUE(buttons.contains("Open gate"));
}

TEST_F(RestoreTest, FilesThatAreNoUsableBackupAreRefusedAndNothingChanges) {
    QFile text(QDir(backupFolder()).filePath("notes.VelmoraBackup"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Shift notes: Room 12 needs a new pull cord.\n");
    text.close();
    const QString truncated = makeBackup("truncated.VelmoraBackup");
    QFile cut(truncated);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    const QString newer = makeBackup("newer.VelmoraBackup", [](const QSqlDatabase& db) {
        Database::execute(db, "UPDATE Settings SET DatabaseVersion = ?",
                          {CurrentDatabaseVersion + 1});
        Database::execute(db, "UPDATE Residents SET Surname = 'Jones'");
    });
    loadWindow();
    call("NN0130\r");

    for (const QString& file : {text.fileName(), truncated, newer}) {
        prompt.messages.clear();
        restore(file);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].title, "Restore");
        EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::Exclamation);
        EXPECT_TRUE(prompt.messages[0].text.startsWith("The file " + file + " cannot be restored."))
            << prompt.messages[0].text.toStdString();
        EXPECT_TRUE(prompt.messages[0].text.endsWith("Nothing has been changed."));
    }
    EXPECT_TRUE(prompt.messages[0].text.contains("newer Velmora"));
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_EQ(surname(), "Smith");
    EXPECT_EQ(engine->queue().Count(), 1);
    EXPECT_EQ(
        database.scalar("SELECT count(*) FROM CallTransactions WHERE CallEnd IS NULL").toInt(), 1);
}

TEST_F(RestoreTest, AnOlderBackupIsUpgradedAndOneThatCannotBeIsTakenBackOut) {
    const auto version9 = [](const QSqlDatabase& db) {
        Database::execute(db, "UPDATE Residents SET Surname = 'Jones'");
        Database::execute(db, "UPDATE Settings SET DatabaseVersion = 9");
    };
    const QString older = makeBackup("older.VelmoraBackup", [&](const QSqlDatabase& db) {
        version9(db);
        // Every column of the steps after 9 goes, so the file is what version 9 left.
        const QStringList later = {"PagerMacro.ActivateTrigger1On",
                                   "PagerMacro.ActivateTrigger2On",
                                   "CallTransactionPagers.PageState",
                                   "CallTransactionPagers.DateTimePageLeft",
                                   "CallTransactionPagers.PageNotSentReason",
                                   "CallTransactionPagers.IsEscalation",
                                   "CallTransactions.DurationSeconds",
                                   "PagerGroup.EscalateAfterMinutes",
                                   "Settings.ResponseTargetMinutes",
                                   "Settings.PagerProtocol",
                                   "Settings.PagerProtocolOptions",
                                   "Settings.WebEnabled",
                                   "Settings.WebAddress",
                                   "Settings.WebPort",
                                   "Settings.WebPassword",
                                   "Settings.WebCertificateFile",
                                   "Settings.WebKeyFile",
                                   "Settings.GroupHost",
                                   "Settings.GroupPort",
                                   "Settings.GroupDatabase",
                                   "Settings.GroupUser",
                                   "Settings.GroupPasswordFile",
                                   "Settings.GroupTlsMode",
                                   "Settings.GroupHomeName",
                                   "Settings.GroupHomeId",
                                   "Settings.GroupShareResidentNames"};
        Database::execute(db, "DROP INDEX IF EXISTS CallTransactionPagersEscalation");
        for (const QString& column : later)
            Database::execute(db, "ALTER TABLE " + column.section('.', 0, 0) + " DROP COLUMN " +
                                      column.section('.', 1));
        Database::execute(db, "DROP TABLE GroupCopyState");
    });
    // Version 9 in name only: the step to 10 finds its columns there and fails.
    const QString broken = makeBackup("broken.VelmoraBackup", version9);
    loadWindow();

    restore(older, UserPrompt::Answer::No);
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_EQ(surname(), "Smith");

    restore(broken);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        "Restore failed: the backup could not be upgraded at step 10"));
    EXPECT_TRUE(prompt.messages[0].text.endsWith("The database is as it was before the restore."));
    EXPECT_EQ(surname(), "Smith");
    EXPECT_EQ(database.scalar("SELECT DatabaseVersion FROM Settings").toInt(),
              CurrentDatabaseVersion);

    clock.advance(1);
    restore(older);
    EXPECT_EQ(surname(), "Jones");
    EXPECT_EQ(database.scalar("SELECT DatabaseVersion FROM Settings").toInt(),
              CurrentDatabaseVersion);
    EXPECT_TRUE(Database::columnExists(database.db(), "PagerMacro", "ActivateTrigger2On"));
    EXPECT_EQ(keptFiles().size(), 2);
}

TEST_F(RestoreTest, CallsAndCustomPagesGoOnWhateverTheRestoredSettingsSay) {
    // The backup refuses unnamed call points and has lost the call point's name.
    const QString backup = makeBackup("unnamed.VelmoraBackup", [](const QSqlDatabase& db) {
        Database::execute(db, "UPDATE Settings SET IgnoreUnnamedCallPoints = 1");
        Database::execute(db, "UPDATE CallPoints SET DisplayValue = ''");
    });
    loadWindow();
    call("NN0130\r");
    bool ignored = false;
    ASSERT_TRUE(engine->queue().Add("-1", 1, "Fire drill at 3", 1, "NN", ignored));
    tick();
    ASSERT_TRUE(pagerLine.written().contains("Fire drill at 3"));
    pagerLine.writes.clear();

    restore(backup);
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_EQ(engine->queue().Count(), 2);
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_TRUE(pagerLine.written().contains("CA1001 3 Paging Anna"));
    EXPECT_TRUE(pagerLine.written().contains("Fire drill at 3"));
    // Both go on in the restored log, each on one open row.
    EXPECT_EQ(
        database.scalar("SELECT count(*) FROM CallTransactions WHERE CallEnd IS NULL").toInt(), 2);
}

TEST_F(RestoreTest, ARestoreThatFailsLeavesTheLogAndThePagingAsTheyWere) {
    const QString broken = makeBackup("broken.VelmoraBackup", [](const QSqlDatabase& db) {
        Database::execute(db, "UPDATE Settings SET DatabaseVersion = 9");
    });
    loadWindow();
    call("NN0130\r");
    const QString before =
        database
            .scalar("SELECT group_concat(TransID || '/' || ifnull(CallEnd, '-')) FROM "
                    "CallTransactions")
            .toString();
    pagerLine.writes.clear();

    restore(broken);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.endsWith("The database is as it was before the restore."));
    EXPECT_EQ(database
                  .scalar("SELECT group_concat(TransID || '/' || ifnull(CallEnd, '-')) FROM "
                          "CallTransactions")
                  .toString(),
              before);
    // The call goes on, on its own row, paged again from its first page.
    tick();
    EXPECT_TRUE(pagerLine.written().contains("CA1001 3 Paging Anna"));
    EXPECT_EQ(engine->queue().Count(), 1);
}

TEST_F(RestoreTest, ABackupMadeDuringACallContinuesItsRowAndClosesTheRowsOfCallsGone) {
    loadWindow();
    call("NN0130\r");
    call("NN0140\r");
    const qint32 active =
        database.scalar("SELECT TransID FROM CallTransactions WHERE CallPointCode = '0130'")
            .toInt();
    const QString backup = makeBackup("during.VelmoraBackup");
    call("NC0140\r");
    tick(6);
    pagerLine.writes.clear();

    restore(backup);
    EXPECT_TRUE(prompt.messages.empty());
    // The call still active writes on to its own row; the row of the call that ended since the
    // backup is closed rather than left open for ever.
    EXPECT_EQ(database.scalar("SELECT count(*) FROM CallTransactions").toInt(), 2);
    EXPECT_TRUE(
        database.scalar("SELECT CallEnd IS NULL FROM CallTransactions WHERE TransID = ?", {active})
            .toBool());
    EXPECT_EQ(database.scalar("SELECT CallEnd FROM CallTransactions WHERE CallPointCode = '0140'")
                  .toString(),
              clock.now().toString("yyyy-MM-dd HH:mm:ss"));
    tick();
    EXPECT_TRUE(pagerLine.written().contains("CA1001 3 Paging Anna"));
    EXPECT_EQ(
        database
            .scalar("SELECT count(*) FROM CallTransactionPagers WHERE TransactionID = ?", {active})
            .toInt(),
        2);
    call("NC0130\r");
    EXPECT_FALSE(
        database.scalar("SELECT CallEnd IS NULL FROM CallTransactions WHERE TransID = ?", {active})
            .toBool());
}

TEST_F(RestoreTest, APageWaitingAcrossTheRestoreMarksNoPageOfTheRestoredLog) {
    database.execute("UPDATE Settings SET DefaultWaitSecondsBetweenPages = 30");
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (8, 'Ben', '1002', 1, 1)");
    // The backup's log holds pages of its own under the row numbers the live log gives next.
    const QString backup = makeBackup("older.VelmoraBackup", [](const QSqlDatabase& db) {
        Database::execute(db, "INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode, "
                              "CallStart, CallEnd) VALUES ('0130', 'Room 12', 'NN', "
                              "'2026-12-01 09:00:00', '2026-12-01 09:05:00')");
        for (int i = 0; i < 3; ++i)
            Database::execute(db, "INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, "
                                  "PagerGroup, PagerUser, DateTimePageSent, PageState, "
                                  "DateTimePageLeft) VALUES (1, 7, 'Night staff', 'Anna', "
                                  "'2026-12-01 09:00:01', 1, '2026-12-01 09:00:02')");
    });
    loadWindow();
    bool ignored = false;
    ASSERT_TRUE(engine->queue().Add("-1", 1, "Fire drill at 3", 1, "NN", ignored));
    tick();
    ASSERT_EQ(QString::fromLatin1(pagerLine.written()).count("Fire drill at 3"), 1);
    // The custom page's time is up while its second page still waits for the spacing.
    tick(12);
    ASSERT_EQ(engine->pageFIFO().Count(), 1);

    restore(backup);
    EXPECT_TRUE(prompt.messages.empty());
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(QString::fromLatin1(pagerLine.written()).count("Fire drill at 3"), 2);
    EXPECT_EQ(database
                  .scalar("SELECT group_concat(ID || ' ' || PageState || ' ' || DateTimePageLeft, "
                          "', ') FROM CallTransactionPagers")
                  .toString(),
              "1 1 2026-12-01 09:00:02, 2 1 2026-12-01 09:00:02, 3 1 2026-12-01 09:00:02");
}

} // namespace
