#include "UpgradeDatabase.h"

#include "Database.h"
#include "SqlTransaction.h"
#include "clsSettings.h"

#include <functional>

UpgradeError::UpgradeError(int step, const QString& databaseError)
    : DatabaseError(QString("The database could not be upgraded to version %1: %2")
                        .arg(step)
                        .arg(databaseError)),
      m_step(step), m_databaseError(databaseError) {}

void CreateCallPointsPagerGroupsTable(const QSqlDatabase& db) {
    Database::execute(db, "CREATE TABLE CallPointsPagerGroups ("
                          "Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "CallPointId INTEGER NOT NULL, "
                          "PagerGroupId INTEGER NOT NULL, "
                          "CONSTRAINT PrimaryKey UNIQUE (CallPointId, PagerGroupId))");
}

void CreatePagerMacroTable(const QSqlDatabase& db) {
    Database::execute(
        db, "CREATE TABLE PagerMacro ("
            "Id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "IsEnabled BOOLEAN NOT NULL, "
            "ToolbarDisplayAs VARCHAR(25) NOT NULL, "
            "Macro1 VARCHAR(255) NOT NULL, "
            "Macro2 VARCHAR(255) NOT NULL, "
            "CapCode VARCHAR(24), "
            "CONSTRAINT PrimaryKey UNIQUE (IsEnabled, ToolbarDisplayAs, Macro1, Macro2))");
}

void CreateGroupCopyStateTable(const QSqlDatabase& db) {
    Database::execute(db, "CREATE TABLE GroupCopyState ("
                          "LastTransID INTEGER NOT NULL, "
                          "LastPageID INTEGER NOT NULL)");
    Database::execute(db, "INSERT INTO GroupCopyState (LastTransID, LastPageID) VALUES (0, 0)");
}

void CreateCallLogIndexes(const QSqlDatabase& db) {
    if (Database::tableExists(db, "CallTransactions"))
        Database::execute(db, "CREATE INDEX IF NOT EXISTS CallTransactionsCallStart "
                              "ON CallTransactions (CallStart)");
    if (Database::tableExists(db, "CallTransactionPagers"))
        Database::execute(db, "CREATE INDEX IF NOT EXISTS CallTransactionPagersTransactionID "
                              "ON CallTransactionPagers (TransactionID)");
    // Escalations are few: the response-times report finds a year's of them through this.
    if (Database::columnExists(db, "CallTransactionPagers", "IsEscalation"))
        Database::execute(db, "CREATE INDEX IF NOT EXISTS CallTransactionPagersEscalation "
                              "ON CallTransactionPagers (TransactionID) WHERE IsEscalation = 1");
}

namespace {

void addColumn(const QSqlDatabase& db, const QString& table, const QString& column,
               const QString& type) {
    Database::execute(db, "ALTER TABLE " + table + " ADD COLUMN " + column + " " + type);
}

// One step: its schema changes and its version save commit together or not at all.
void runStep(const QSqlDatabase& db, clsSettings& settings, int version,
             const std::function<void()>& changes) {
    try {
        SqlTransaction transaction(db);
        settings.SelectedItem().setDatabaseVersion(version);
        changes();
        settings.Save();
        transaction.commit();
    } catch (const DatabaseError& e) {
        // The record set still holds the unsaved version; a later Load discards it.
        throw UpgradeError(version, e.message());
    }
}

} // namespace

int UpgradeDatabase(const QSqlDatabase& db) {
    clsSettings settings;
    settings.Init(db);
    try {
        settings.Load();
    } catch (const DatabaseError& e) {
        throw UpgradeError(1, e.message());
    }
    if (settings.Count() < 1)
        throw UpgradeError(1, "The database has no settings row.");

    if (Database::columnCount(db, "Settings") == 6) {
        try {
            SqlTransaction transaction(db);
            addColumn(db, "Settings", "DatabaseVersion", "INTEGER");
            addColumn(db, "Settings", "SoundSettingNormal", "SMALLINT");
            addColumn(db, "Settings", "SoundSettingAlert", "SMALLINT");
            settings.Load();
            clsSettingsItem& item = settings.SelectedItem();
            item.setDatabaseVersion(1);
            item.setPlayNormalSound(2);
            item.setPlayAlertSound(2);
            settings.Save();
            transaction.commit();
        } catch (const DatabaseError& e) {
            settings.Load();
            throw UpgradeError(1, e.message());
        }
    }
    if (!Database::columnExists(db, "Settings", "DatabaseVersion"))
        throw UpgradeError(1, "The Settings table has neither the oldest layout nor a "
                              "DatabaseVersion column.");

    clsSettingsItem& item = settings.SelectedItem();
    if (item.DatabaseVersion() < 2) {
        runStep(db, settings, 2, [&] {
            addColumn(db, "CallTransactions", "CallPoint25", "VARCHAR(25)");
            Database::execute(db,
                              "UPDATE CallTransactions SET CallPoint25 = substr(CallPoint, 1, 25)");
            Database::execute(db, "ALTER TABLE CallTransactions DROP COLUMN CallPoint");
            addColumn(db, "CallTransactions", "CallPoint", "CHAR(25)");
            Database::execute(db, "UPDATE CallTransactions SET CallPoint = CallPoint25");
            Database::execute(db, "ALTER TABLE CallTransactions DROP COLUMN CallPoint25");
        });
    }
    if (item.DatabaseVersion() == 2) {
        runStep(db, settings, 3, [&] {
            addColumn(db, "Settings", "IgnoreUnnamedCallPoints", "BOOLEAN");
            Database::execute(db, "UPDATE Settings SET IgnoreUnnamedCallPoints = 0");
        });
    }
    if (item.DatabaseVersion() == 3)
        runStep(db, settings, 4, [&] { CreateCallPointsPagerGroupsTable(db); });
    if (item.DatabaseVersion() == 4) {
        runStep(db, settings, 5, [&] {
            addColumn(db, "PagerGroup", "ScheduleStartTime", "DATETIME");
            addColumn(db, "PagerGroup", "ScheduleEndTime", "DATETIME");
            addColumn(db, "PagerGroup", "IsScheduled", "BOOLEAN");
            Database::execute(db, "UPDATE PagerGroup SET IsScheduled = 0");
        });
    }
    if (item.DatabaseVersion() == 5)
        runStep(db, settings, 6, [&] { CreatePagerMacroTable(db); });
    if (item.DatabaseVersion() == 6) {
        runStep(db, settings, 7, [&] {
            addColumn(db, "Settings", "DefaultWaitSecondsBetweenPages", "SMALLINT");
            Database::execute(db, "UPDATE Settings SET DefaultWaitSecondsBetweenPages = 8");
            addColumn(db, "Settings", "PageUsesHandshake", "BOOLEAN");
            Database::execute(db, "UPDATE Settings SET PageUsesHandshake = 1");
        });
    }
    if (item.DatabaseVersion() == 7) {
        runStep(db, settings, 8, [&] {
            addColumn(db, "PagerMacro", "SendToDeviceCode", "SMALLINT");
            Database::execute(db, "UPDATE PagerMacro SET SendToDeviceCode = 1");
        });
    }
    if (item.DatabaseVersion() == 8)
        runStep(db, settings, 9,
                [&] { addColumn(db, "PagerMacro", "MacroCallPointTrigger1", "SMALLINT"); });
    if (item.DatabaseVersion() == 9) {
        runStep(db, settings, 10, [&] {
            addColumn(db, "PagerMacro", "ActivateTrigger1On", "SMALLINT");
            addColumn(db, "PagerMacro", "ActivateTrigger2On", "SMALLINT");
            Database::execute(db, "UPDATE PagerMacro SET ActivateTrigger1On = 0");
            Database::execute(db, "UPDATE PagerMacro SET ActivateTrigger2On = 0");
        });
    }
    if (item.DatabaseVersion() == 10) {
        // What really left for the pager unit, and a call's length on the monotonic clock. Old
        // rows keep their meaning: a NULL PageState is a page that was sent when it was logged,
        // a NULL DurationSeconds a length read from the two times.
        runStep(db, settings, 11, [&] {
            if (Database::tableExists(db, "CallTransactionPagers")) {
                addColumn(db, "CallTransactionPagers", "PageState", "SMALLINT");
                addColumn(db, "CallTransactionPagers", "DateTimePageLeft", "DATETIME");
                addColumn(db, "CallTransactionPagers", "PageNotSentReason", "VARCHAR(50)");
            }
            addColumn(db, "CallTransactions", "DurationSeconds", "INTEGER");
        });
    }
    if (item.DatabaseVersion() == 11) {
        runStep(db, settings, 12, [&] {
            addColumn(db, "Settings", "ResponseTargetMinutes", "INTEGER");
            Database::execute(db, "UPDATE Settings SET ResponseTargetMinutes = 5");
        });
    }
    if (item.DatabaseVersion() == 12) {
        runStep(db, settings, 13, [&] {
            addColumn(db, "PagerGroup", "EscalateAfterMinutes", "INTEGER");
            Database::execute(db, "UPDATE PagerGroup SET EscalateAfterMinutes = 0");
            if (Database::tableExists(db, "CallTransactionPagers"))
                addColumn(db, "CallTransactionPagers", "IsEscalation", "BOOLEAN");
        });
    }
    if (item.DatabaseVersion() == 13) {
        // The pager unit's protocol; its options are a NameValueCollection text.
        runStep(db, settings, 14, [&] {
            addColumn(db, "Settings", "PagerProtocol", "SMALLINT");
            addColumn(db, "Settings", "PagerProtocolOptions", "VARCHAR(255)");
            Database::execute(db,
                              "UPDATE Settings SET PagerProtocol = 0, PagerProtocolOptions = ''");
        });
    }
    if (item.DatabaseVersion() == 14) {
        runStep(db, settings, 15, [&] {
            addColumn(db, "Settings", "WebEnabled", "BOOLEAN");
            addColumn(db, "Settings", "WebAddress", "VARCHAR(50)");
            addColumn(db, "Settings", "WebPort", "INTEGER");
            addColumn(db, "Settings", "WebPassword", "VARCHAR(50)");
            addColumn(db, "Settings", "WebCertificateFile", "VARCHAR(255)");
            addColumn(db, "Settings", "WebKeyFile", "VARCHAR(255)");
            Database::execute(db, "UPDATE Settings SET WebEnabled = 1, WebAddress = '127.0.0.1', "
                                  "WebPort = 8747");
        });
    }
    if (item.DatabaseVersion() == 15) {
        runStep(db, settings, 16, [&] {
            addColumn(db, "Settings", "GroupHost", "VARCHAR(255)");
            addColumn(db, "Settings", "GroupPort", "INTEGER");
            addColumn(db, "Settings", "GroupDatabase", "VARCHAR(63)");
            addColumn(db, "Settings", "GroupUser", "VARCHAR(63)");
            addColumn(db, "Settings", "GroupPasswordFile", "VARCHAR(255)");
            addColumn(db, "Settings", "GroupTlsMode", "VARCHAR(20)");
            addColumn(db, "Settings", "GroupHomeName", "VARCHAR(100)");
            addColumn(db, "Settings", "GroupHomeId", "VARCHAR(40)");
            addColumn(db, "Settings", "GroupShareResidentNames", "BOOLEAN");
            Database::execute(db, "UPDATE Settings SET GroupPort = 5432, GroupTlsMode = 'prefer', "
                                  "GroupShareResidentNames = 0");
        });
    }
    if (item.DatabaseVersion() == 16)
        runStep(db, settings, 17, [&] { CreateGroupCopyStateTable(db); });
    // The activity reports' indexes change no result, so they need no version of their own.
    try {
        CreateCallLogIndexes(db);
    } catch (const DatabaseError& e) {
        throw UpgradeError(item.DatabaseVersion(), e.message());
    }
    return item.DatabaseVersion();
}
