#include "OnlineBackup.h"

#include "Database.h"
#include "DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the handle of one side of a copy whatever way the copy ends.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

// The file's full name with its folder's links resolved, so two names of one file compare equal
// even when the file does not exist yet.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + '/' + info.fileName();
}

} // namespace

bool OnlineBackup::isFileOf(const QString& database, const QString& file) {
    const QString base = resolved(database);
    const QString target = resolved(file);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (target == base + QLatin1String(suffix))
            return true;
    }
    return false;
}

bool OnlineBackup::fail(sqlite3* db, int code) {
    m_errorNumber = code;
    m_errorText = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return false;
}

bool OnlineBackup::failWithSystemError(int code) {
    m_errorNumber = code;
    m_errorText = QString::fromLocal8Bit(std::strerror(code));
    return false;
}

bool OnlineBackup::copyPages(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return fail(to, sqlite3_errcode(to));
    // All pages in one step: the engine's timers do not run during the copy, and a single step
    // never sees a half-written source.
    const int step = sqlite3_backup_step(backup, -1);
    const int rc = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE && step != SQLITE_OK)
        return fail(nullptr, step);
    if (rc != SQLITE_OK)
        return fail(to, rc);
    return true;
}

bool OnlineBackup::copyFile(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile())
        return failWithSystemError(ENOENT);
    if (isFileOf(source, destination)) {
        m_errorNumber = EINVAL;
        m_errorText = QStringLiteral("The backup cannot replace the database it copies.");
        return false;
    }
    const QString partial = destination + ".part";
    QFile::remove(partial);
    {
        Connection from;
        Connection to;
        int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from.db,
                                 SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK)
            return fail(from.db, rc);
        rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &to.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            return fail(to.db, rc);
        // A backup holds the residents' medical details: readable by its owner only, set while
        // the file is still empty.
        QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
        if (!copyPages(from.db, to.db)) {
            sqlite3_close(to.db);
            to.db = nullptr;
            QFile::remove(partial);
            return false;
        }
        // The backup is one self-contained file, not a database with a write-ahead log beside it.
        sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (QFileInfo::exists(destination) && !QFile::remove(destination)) {
        QFile::remove(partial);
        return failWithSystemError(EACCES);
    }
    QFile file(partial);
    if (!file.rename(destination)) {
        m_errorNumber = file.error();
        m_errorText = file.errorString();
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool OnlineBackup::copyInto(const QString& source, const QSqlDatabase& destination) {
    if (!QFileInfo(source).isFile())
        return failWithSystemError(ENOENT);
    sqlite3* to = nullptr;
    try {
        to = Database::handle(destination);
    } catch (const DatabaseError& e) {
        m_errorNumber = SQLITE_MISUSE;
        m_errorText = e.message();
        return false;
    }
    Connection from;
    const int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from.db,
                                   SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        return fail(from.db, rc);
    return copyPages(from.db, to);
}
