#include "DatabaseFileCheck.h"

#include "UpgradeDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <functional>

namespace {

// The tables of the oldest schema; later versions add theirs in the upgrade.
const QStringList RequiredTables = {"Settings",
                                    "Residents",
                                    "Rooms",
                                    "CallPoints",
                                    "Pagers",
                                    "PagerGroup",
                                    "CallTransactions",
                                    "CallTransactionPagers"};

// A read-only connection to the file that is closed whatever way the check ends.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY,
                               nullptr);
    }
    ~ReadOnlyFile() { sqlite3_close(m_db); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return m_rc == SQLITE_OK; }
    QString errorText() const {
        return QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
    }

    // Runs `sql` with one bound text and hands each row's first column to `row`; false with
    // errorText() when the statement fails.
    bool query(const char* sql, const QString& parameter,
               const std::function<void(const QString&)>& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return false;
        if (!parameter.isNull()) {
            const QByteArray text = parameter.toUtf8();
            sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            row(text ? QString::fromUtf8(text) : QString());
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

} // namespace

DatabaseFileCheck::DatabaseFileCheck(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        m_problem = QStringLiteral("The file does not exist.");
        return;
    }
    ReadOnlyFile file(path);
    QStringList integrity;
    if (!file.isOpen() || !file.query("PRAGMA integrity_check", QString(),
                                      [&](const QString& line) { integrity << line; })) {
        m_problem = "The file is not a database (" + file.errorText() + ").";
        return;
    }
    if (integrity != QStringList{QStringLiteral("ok")}) {
        m_problem =
            "The database is damaged: it fails the integrity check (" + integrity.value(0) + ").";
        return;
    }
    for (const QString& table : RequiredTables) {
        int found = 0;
        file.query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", table,
                   [&](const QString& count) { found = count.toInt(); });
        if (found == 0) {
            m_problem = "The database has no table " + table + ": it is not a Velmora database.";
            return;
        }
    }
    int rows = 0;
    file.query("SELECT count(*) FROM Settings", QString(),
               [&](const QString& count) { rows = count.toInt(); });
    if (rows == 0) {
        m_problem = QStringLiteral("The database has no settings row: Velmora was never "
                                   "configured on it.");
        return;
    }
    bool stored = false;
    file.query("SELECT count(*) FROM pragma_table_info('Settings') WHERE name = 'DatabaseVersion'",
               QString(), [&](const QString& count) { stored = count.toInt() > 0; });
    if (stored)
        file.query("SELECT DatabaseVersion FROM Settings LIMIT 1", QString(),
                   [&](const QString& version) { m_version = version.toInt(); });
    if (m_version > CurrentDatabaseVersion)
        m_problem = QStringLiteral("The database is of schema version %1, made by a newer Velmora "
                                   "than this one (version %2).")
                        .arg(m_version)
                        .arg(CurrentDatabaseVersion);
}
