#include "UpgradeDatabase.h"
#include "Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Builds a database as an older release left it: the oldest tables, plus what each release up
// to the given version added. Version -1 is the six-column layout without a version column.
class OldDatabase {
public:
    explicit OldDatabase(int version) : m_name(QUuid::createUuid().toString()) {
        const QString path = m_dir.filePath("Devadod.mdb");
        QSqlDatabase::addDatabase("QSQLITE", m_name).setDatabaseName(path);
        db().open();
        run("CREATE TABLE Settings (AdminPassword VARCHAR(50), CommPortDSD SMALLINT, CommPortPager "
            "SMALLINT, MessagePager VARCHAR(255), MessagePagerCancelled VARCHAR(255), "
            "MessageWorkstation VARCHAR(255))");
        run("INSERT INTO Settings VALUES ('pw', 3, 4, 'page', 'cancel', 'screen')");
        run("CREATE TABLE CallTransactions (TransID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "CallPointCode "
            "VARCHAR(10), CallPoint VARCHAR(50), CallCode VARCHAR(2), CallStart DATETIME, CallEnd "
            "DATETIME)");
        run("INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode) VALUES ('0130', "
            "'Room 130 by the garden door, east wing', 'NN')");
        run("INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode) VALUES ('0131', "
            "'Lounge', 'NN')");
        run("CREATE TABLE PagerGroup (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(50), "
            "PageInterval INTEGER, MaximumRepageNumber INTEGER, Enabled BOOLEAN)");
        run("INSERT INTO PagerGroup (Name) VALUES ('Day staff')");
        run("INSERT INTO PagerGroup (Name) VALUES ('Night staff')");
        if (version >= 0) {
            run("ALTER TABLE Settings ADD COLUMN DatabaseVersion INTEGER");
            run("ALTER TABLE Settings ADD COLUMN SoundSettingNormal SMALLINT");
            run("ALTER TABLE Settings ADD COLUMN SoundSettingAlert SMALLINT");
            run("UPDATE Settings SET SoundSettingNormal = 2, SoundSettingAlert = 2");
        }
        if (version >= 2) {
            run("ALTER TABLE CallTransactions DROP COLUMN CallPoint");
            run("ALTER TABLE CallTransactions ADD COLUMN CallPoint CHAR(25)");
            run("UPDATE CallTransactions SET CallPoint = 'Room 130 by the garden d'");
        }
        if (version >= 3)
            run("ALTER TABLE Settings ADD COLUMN IgnoreUnnamedCallPoints BOOLEAN DEFAULT 0");
        if (version >= 4)
            CreateCallPointsPagerGroupsTable(db());
        if (version >= 5) {
            run("ALTER TABLE PagerGroup ADD COLUMN ScheduleStartTime DATETIME");
            run("ALTER TABLE PagerGroup ADD COLUMN ScheduleEndTime DATETIME");
            run("ALTER TABLE PagerGroup ADD COLUMN IsScheduled BOOLEAN DEFAULT 0");
        }
        if (version >= 6) {
            CreatePagerMacroTable(db());
            run("INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, Macro2) VALUES (1, "
                "'Gate', 'open', '')");
        }
        if (version >= 7) {
            run("ALTER TABLE Settings ADD COLUMN DefaultWaitSecondsBetweenPages SMALLINT DEFAULT "
                "8");
            run("ALTER TABLE Settings ADD COLUMN PageUsesHandshake BOOLEAN DEFAULT 1");
        }
        if (version >= 8)
            run("ALTER TABLE PagerMacro ADD COLUMN SendToDeviceCode SMALLINT DEFAULT 1");
        if (version >= 9)
            run("ALTER TABLE PagerMacro ADD COLUMN MacroCallPointTrigger1 SMALLINT");
        if (version >= 10) {
            run("ALTER TABLE PagerMacro ADD COLUMN ActivateTrigger1On SMALLINT DEFAULT 0");
            run("ALTER TABLE PagerMacro ADD COLUMN ActivateTrigger2On SMALLINT DEFAULT 0");
        }
        if (version >= 11)
            run("ALTER TABLE CallTransactions ADD COLUMN DurationSeconds INTEGER");
        if (version >= 12)
            run("ALTER TABLE Settings ADD COLUMN ResponseTargetMinutes INTEGER DEFAULT 5");
        if (version >= 13)
            run("ALTER TABLE PagerGroup ADD COLUMN EscalateAfterMinutes INTEGER DEFAULT 0");
        if (version >= 14)
            run("ALTER TABLE Settings ADD COLUMN PagerProtocol SMALLINT DEFAULT 0");
        if (version >= 15)
            run("ALTER TABLE Settings ADD COLUMN WebPort INTEGER DEFAULT 8747");
        if (version >= 16)
            run("ALTER TABLE Settings ADD COLUMN GroupPort INTEGER DEFAULT 5432");
        if (version >= 17)
            CreateGroupCopyStateTable(db());
        if (version >= 0)
            setVersion(version);
    }
    ~OldDatabase() {
        db().close();
        QSqlDatabase::removeDatabase(m_name);
    }

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    void run(const QString& sql) const { Database::execute(db(), sql); }
    QVariant scalar(const QString& sql) const { return Database::scalar(db(), sql); }
    void setVersion(int version) const {
        Database::execute(db(), "UPDATE Settings SET DatabaseVersion = ?", {version});
    }
    QString schema() const {
        QStringList parts;
        for (const char* table : {"Settings", "CallTransactions", "PagerGroup", "PagerMacro",
                                  "CallPointsPagerGroups"}) {
            QSqlQuery q(db());
            q.prepare("SELECT sql FROM sqlite_master WHERE name = ?");
            q.addBindValue(QString(table));
            q.exec();
            if (q.next())
                parts << q.value(0).toString();
        }
        return parts.join('\n');
    }

private:
    QTemporaryDir m_dir;
    QString m_name;
};

void expectCurrent(const OldDatabase& old) {
    EXPECT_EQ(old.scalar("SELECT DatabaseVersion FROM Settings").toInt(), CurrentDatabaseVersion);
    EXPECT_EQ(old.scalar("SELECT SoundSettingNormal FROM Settings").toInt(), 2);
    EXPECT_EQ(old.scalar("SELECT SoundSettingAlert FROM Settings").toInt(), 2);
    EXPECT_EQ(old.scalar("SELECT IgnoreUnnamedCallPoints FROM Settings").toInt(), 0);
    EXPECT_EQ(old.scalar("SELECT DefaultWaitSecondsBetweenPages FROM Settings").toInt(), 8);
    EXPECT_EQ(old.scalar("SELECT PageUsesHandshake FROM Settings").toInt(), 1);
    EXPECT_EQ(old.scalar("SELECT count(*) FROM PagerGroup WHERE IsScheduled = 0").toInt(), 2);
    EXPECT_TRUE(Database::tableExists(old.db(), "CallPointsPagerGroups"));
    EXPECT_TRUE(Database::columnExists(old.db(), "PagerMacro", "ActivateTrigger2On"));
    EXPECT_FALSE(Database::columnExists(old.db(), "CallTransactions", "CallPoint25"));
    EXPECT_EQ(old.scalar("SELECT AdminPassword FROM Settings").toString(), "pw");
    EXPECT_TRUE(Database::columnExists(old.db(), "CallTransactions", "DurationSeconds"));
    EXPECT_EQ(old.scalar("SELECT ResponseTargetMinutes FROM Settings").toInt(), 5);
    EXPECT_EQ(old.scalar("SELECT count(*) FROM PagerGroup WHERE EscalateAfterMinutes = 0").toInt(),
              2);
    EXPECT_EQ(old.scalar("SELECT PagerProtocol FROM Settings").toInt(), 0);
    EXPECT_EQ(old.scalar("SELECT WebPort FROM Settings").toInt(), 8747);
    EXPECT_EQ(old.scalar("SELECT GroupPort FROM Settings").toInt(), 5432);
    EXPECT_EQ(old.scalar("SELECT count(*) FROM GroupCopyState WHERE LastTransID = 0 AND "
                         "LastPageID = 0")
                  .toInt(),
              1);
}

TEST(UpgradeDatabase, TakesTheSixColumnLayoutToTheCurrentVersion) {
    OldDatabase old(-1);
    EXPECT_EQ(UpgradeDatabase(old.db()), CurrentDatabaseVersion);
    expectCurrent(old);
    EXPECT_EQ(old.scalar("SELECT count(*) FROM CallPointsPagerGroups").toInt(), 0);
    EXPECT_EQ(old.scalar("SELECT count(*) FROM PagerMacro").toInt(), 0);
    EXPECT_EQ(old.scalar("SELECT CallPoint FROM CallTransactions WHERE TransID = 1").toString(),
              "Room 130 by the garden do")
        << "the call point name keeps its first 25 characters";
    EXPECT_EQ(old.scalar("SELECT CallPoint FROM CallTransactions WHERE TransID = 2").toString(),
              "Lounge");
    EXPECT_TRUE(old.schema().contains("CallPoint CHAR(25)"));
}

class UpgradeFromVersion : public ::testing::TestWithParam<int> {};

TEST_P(UpgradeFromVersion, RunsEveryPendingStepInOrder) {
    OldDatabase old(GetParam());
    EXPECT_EQ(UpgradeDatabase(old.db()), CurrentDatabaseVersion);
    expectCurrent(old);
    if (GetParam() >= 6 && GetParam() < 8) {
        EXPECT_EQ(old.scalar("SELECT SendToDeviceCode FROM PagerMacro").toInt(), 1);
    }
    if (GetParam() >= 6) {
        EXPECT_EQ(
            old.scalar("SELECT ActivateTrigger1On + ActivateTrigger2On FROM PagerMacro").toInt(),
            0);
    }
}

INSTANTIATE_TEST_SUITE_P(EachOlderVersion, UpgradeFromVersion,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                           16));

TEST(UpgradeDatabase, LeavesTheCurrentAndNewerVersionsUntouched) {
    for (int version : {CurrentDatabaseVersion, CurrentDatabaseVersion + 1}) {
        OldDatabase old(CurrentDatabaseVersion);
        old.setVersion(version);
        const QString before = old.schema();
        EXPECT_EQ(UpgradeDatabase(old.db()), version);
        EXPECT_EQ(old.schema(), before);
        EXPECT_EQ(old.scalar("SELECT DatabaseVersion FROM Settings").toInt(), version);
    }
}

TEST(UpgradeDatabase, OldPageRowsKeepTheirMeaningOfSent) {
    OldDatabase old(10);
    old.run("CREATE TABLE CallTransactionPagers (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "TransactionID INTEGER, PagerNumber INTEGER, PagerGroup VARCHAR(50), PagerUser "
            "VARCHAR(50), DateTimePageSent DATETIME)");
    old.run("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, DateTimePageSent) "
            "VALUES (1, 12, '2026-03-01 10:00:00')");
    EXPECT_EQ(UpgradeDatabase(old.db()), CurrentDatabaseVersion);
    for (const char* column :
         {"PageState", "DateTimePageLeft", "PageNotSentReason", "IsEscalation"})
        EXPECT_TRUE(Database::columnExists(old.db(), "CallTransactionPagers", column)) << column;
    EXPECT_TRUE(old.scalar("SELECT PageState FROM CallTransactionPagers").isNull());
    EXPECT_TRUE(
        old.scalar("SELECT DurationSeconds FROM CallTransactions WHERE TransID = 1").isNull());
}

TEST(UpgradeDatabase, ANullVersionCountsAsZero) {
    OldDatabase old(1);
    old.run("UPDATE Settings SET DatabaseVersion = NULL");
    EXPECT_EQ(UpgradeDatabase(old.db()), CurrentDatabaseVersion);
}

TEST(UpgradeDatabase, AFailedStepLeavesNothingHalfDoneAndIsRetriedCleanly) {
    OldDatabase old(4);
    // Something already holds the name the version-5 step needs: its last change fails.
    old.run("ALTER TABLE PagerGroup ADD COLUMN IsScheduled BOOLEAN");
    try {
        UpgradeDatabase(old.db());
        FAIL() << "the step must fail";
    } catch (const UpgradeError& e) {
        EXPECT_EQ(e.step(), 5);
        EXPECT_TRUE(e.databaseError().contains("IsScheduled")) << e.message().toStdString();
    }
    EXPECT_EQ(old.scalar("SELECT DatabaseVersion FROM Settings").toInt(), 4);
    EXPECT_FALSE(Database::columnExists(old.db(), "PagerGroup", "ScheduleStartTime"))
        << "the step's first changes are rolled back with it";

    old.run("ALTER TABLE PagerGroup DROP COLUMN IsScheduled");
    EXPECT_EQ(UpgradeDatabase(old.db()), CurrentDatabaseVersion);
    expectCurrent(old);
}

TEST(UpgradeDatabase, ASettingsTableWithoutVersionAndNotTheOldestLayoutIsRefused) {
    OldDatabase old(-1);
    old.run("ALTER TABLE Settings ADD COLUMN Extra INTEGER");
    EXPECT_THROW(UpgradeDatabase(old.db()), UpgradeError);
    EXPECT_EQ(Database::columnCount(old.db(), "Settings"), 7);
}

TEST(UpgradeDatabase, NeedsTheSettingsRow) {
    OldDatabase old(CurrentDatabaseVersion);
    old.run("DELETE FROM Settings");
    EXPECT_THROW(UpgradeDatabase(old.db()), UpgradeError);
}

TEST(Schema, TheTwoKeysRejectDuplicatesAndNulls) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Devadod.mdb");
    Database::createFile(path);
    {
        QSqlDatabase db = Database::open(path, "keys");
        Database::execute(
            db, "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 2)");
        EXPECT_THROW(Database::execute(db, "INSERT INTO CallPointsPagerGroups (CallPointId, "
                                           "PagerGroupId) VALUES (1, 2)"),
                     DatabaseError);
        EXPECT_NO_THROW(Database::execute(
            db, "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (2, 1)"));
        EXPECT_THROW(
            Database::execute(db, "INSERT INTO CallPointsPagerGroups (CallPointId) VALUES (3)"),
            DatabaseError);

        const QString macro =
            "INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, Macro2) "
            "VALUES (?, ?, ?, ?)";
        Database::execute(db, macro, {1, "Gate", "open", ""});
        EXPECT_THROW(Database::execute(db, macro, {1, "Gate", "open", ""}), DatabaseError);
        EXPECT_NO_THROW(Database::execute(db, macro, {0, "Gate", "open", ""}));
        EXPECT_THROW(Database::execute(db, macro, {1, "Door", QVariant(), ""}), DatabaseError);
        EXPECT_THROW(Database::execute(db, macro, {QVariant(), "Door", "x", ""}), DatabaseError);
        db.close();
    }
    QSqlDatabase::removeDatabase("keys");
}

TEST(Schema, ANewDatabaseIsNeverWrittenOverAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Devadod.mdb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    EXPECT_THROW(Database::createFile(path), DatabaseError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    EXPECT_THROW(Database::open(path, "notadb"), DatabaseError);
    QSqlDatabase::removeDatabase("notadb");
}

} // namespace
