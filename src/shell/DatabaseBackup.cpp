#include "DatabaseBackup.h"

#include "ApplicationTitle.h"
#include "UserPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the handles of one copy whatever way it ends.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

bool fromSqlite(sqlite3* db, int code, int& errorNumber, QString& errorText) {
    errorNumber = code;
    errorText = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return false;
}

} // namespace

bool copyDatabaseFile(const QString& source, const QString& destination, int& errorNumber,
                      QString& errorText) {
    const QString partial = destination + ".part";
    QFile::remove(partial);
    {
        Connection from;
        Connection to;
        int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from.db,
                                 SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK)
            return fromSqlite(from.db, rc, errorNumber, errorText);
        rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &to.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            return fromSqlite(to.db, rc, errorNumber, errorText);
        sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
        if (!backup)
            return fromSqlite(to.db, sqlite3_errcode(to.db), errorNumber, errorText);
        // All pages in one step: the engine's timers do not run during the copy anyway.
        sqlite3_backup_step(backup, -1);
        rc = sqlite3_backup_finish(backup);
        if (rc != SQLITE_OK) {
            fromSqlite(to.db, rc, errorNumber, errorText);
            sqlite3_close(to.db);
            to.db = nullptr;
            QFile::remove(partial);
            return false;
        }
        // The backup is one self-contained file, not a database with a write-ahead log beside it.
        sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (QFileInfo::exists(destination) && !QFile::remove(destination)) {
        errorNumber = EACCES;
        errorText = QString::fromLocal8Bit(std::strerror(EACCES));
        QFile::remove(partial);
        return false;
    }
    QFile file(partial);
    if (!file.rename(destination)) {
        errorNumber = file.error();
        errorText = file.errorString();
        QFile::remove(partial);
        return false;
    }
    return true;
}

DatabaseBackup::DatabaseBackup(UserPrompt& prompt, SaveDialog saveDialog)
    : m_prompt(prompt), m_saveDialog(std::move(saveDialog)) {}

QString DatabaseBackup::proposedName(const QDate& today) {
    return "Backup" + today.toString("yyyy-MM-dd") + ".VelmoraBackup";
}

bool DatabaseBackup::run(const QString& applicationFolder, bool administratorMode,
                         const QDate& today) {
    const QString folder = QDir(applicationFolder).filePath("Backup");
    if (!QDir().mkpath(folder)) {
        fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QString chosen = m_saveDialog(folder, proposedName(today));
    // A cancelled dialog copies nothing.
    if (chosen.isEmpty())
        return false;
    const QString target = QFileInfo(chosen).isAbsolute() ? chosen : QDir(folder).filePath(chosen);
    if (!administratorMode && QFileInfo::exists(target)) {
        m_prompt.message(ApplicationTitle,
                         "While user-level access to " + ApplicationTitle +
                             " create Backups is possible, you are not permitted to backup over "
                             "an existing file. Please change the filename or enable the "
                             "Administrator account",
                         UserPrompt::Icon::Information);
        return false;
    }
    int errorNumber = 0;
    QString errorText;
    if (!copyDatabaseFile(QDir(applicationFolder).filePath("Devadod.mdb"), target, errorNumber,
                          errorText)) {
        fail(errorNumber, errorText);
        return false;
    }
    return true;
}

void DatabaseBackup::fail(int errorNumber, const QString& errorText) {
    m_prompt.message(ApplicationTitle,
                     "Backup failed. Error " + QString::number(errorNumber) + " - " + errorText,
                     UserPrompt::Icon::None);
}
