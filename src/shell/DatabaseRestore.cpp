#include "DatabaseRestore.h"

#include "ApplicationTitle.h"
#include "Clock.h"
#include "Database.h"
#include "DatabaseFileCheck.h"
#include "DebugLog.h"
#include "OnlineBackup.h"
#include "OpenCallsAcrossRestore.h"
#include "PagingEngine.h"
#include "UpgradeDatabase.h"
#include "UserPrompt.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

const QString Title = QStringLiteral("Restore");

QString failure(const OnlineBackup& copy) {
    return QString::number(copy.errorNumber()) + " - " + copy.errorText();
}

} // namespace

DatabaseRestore::DatabaseRestore(UserPrompt& prompt, PagingEngine& engine, const QSqlDatabase& db,
                                 const Clock& clock)
    : m_prompt(prompt), m_engine(engine), m_db(db), m_clock(clock) {}

QString DatabaseRestore::keptName(const QDateTime& now) {
    return "Before restore " + now.toString("yyyy-MM-dd HH-mm-ss") + ".VelmoraBackup";
}

bool DatabaseRestore::run(const QString& applicationFolder) {
    const QString folder = QDir(applicationFolder).filePath("Backup");
    if (!QDir().mkpath(folder)) {
        fail("Restore failed. Error " + QString::number(errno) + " - " +
             QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QString backup =
        m_prompt.openFileName(Title, folder, "Velmora backups (*.VelmoraBackup);;All files (*)");
    if (backup.isEmpty())
        return false;
    const DatabaseFileCheck check(backup);
    const bool inUse =
        QFileInfo(backup).canonicalFilePath() == QFileInfo(m_db.databaseName()).canonicalFilePath();
    if (inUse || !check.isUsable()) {
        m_prompt.message(Title,
                         "The file " + QDir::toNativeSeparators(backup) +
                             " cannot be restored.\r\n\r\n" +
                             (inUse ? QStringLiteral("It is the database in use, not a backup.")
                                    : check.problem()) +
                             "\r\n\r\nNothing has been changed.",
                         UserPrompt::Icon::Exclamation);
        return false;
    }
    const QDateTime made = QFileInfo(backup).lastModified();
    const auto answer = m_prompt.askYesNo(
        Title, "Replace the database of " + ApplicationTitle + " with the backup made on " +
                   made.toString("dd/MM/yyyy 'at' HH:mm") +
                   "?\r\n\r\nThe current database is kept in the Backup folder first. Paging "
                   "stops for a few seconds; calls that are open now are paged again from the "
                   "restored data.");
    if (answer != UserPrompt::Answer::Yes)
        return false;
    return replaceDatabase(backup, QDir(folder).filePath(keptName(m_clock.now())));
}

bool DatabaseRestore::replaceDatabase(const QString& backup, const QString& kept) {
    // Nothing is written to the log before the backup is in place: a restore that fails leaves
    // the open calls paging on the database as it was.
    const QList<qint32> openCalls = m_engine.suspendForRestore();
    OnlineBackup copy;
    if (!copy.copyFile(m_db.databaseName(), kept)) {
        m_engine.resumeAfterRestore(false);
        fail("Restore failed: the current database could not be kept as a backup. Error " +
             failure(copy) + "\r\n\r\nNothing has been changed; the open calls are paged again.");
        return false;
    }
    if (!copy.copyInto(backup, m_db)) {
        m_engine.resumeAfterRestore(false);
        fail("Restore failed. Error " + failure(copy) +
             "\r\n\r\nNothing has been changed; the open calls are paged again. The current "
             "database is also kept as " +
             QDir::toNativeSeparators(kept) + ".");
        return false;
    }
    try {
        UpgradeDatabase(m_db);
    } catch (const UpgradeError& e) {
        // The engine must not run on a schema it only half knows: the kept database goes back.
        const bool back = copy.copyInto(kept, m_db);
        m_engine.resumeAfterRestore(!back);
        fail(QString("Restore failed: the backup could not be upgraded at step %1 (%2).\r\n\r\n")
                 .arg(e.step())
                 .arg(e.databaseError()) +
             (back ? QString("The database is as it was before the restore.")
                   : "The database could not be put back either: restore " +
                         QDir::toNativeSeparators(kept) + " (error " + failure(copy) + ")."));
        return false;
    }
    closeInKept(kept, openCalls);
    m_engine.resumeAfterRestore(true);
    return true;
}

void DatabaseRestore::closeInKept(const QString& kept, const QList<qint32>& openCalls) {
    if (openCalls.isEmpty())
        return;
    const QString connection = QStringLiteral("restore-kept");
    try {
        const QSqlDatabase db = Database::open(kept, connection);
        const QDateTime now = m_clock.now();
        for (const qint32 id : openCalls)
            OpenCallsAcrossRestore::closeRow(db, id, now);
        // A backup stays one self-contained file.
        Database::execute(db, "PRAGMA journal_mode=DELETE");
    } catch (const std::exception& e) {
        WriteDebugLine("The calls open at the restore could not be closed in " + kept + ": " +
                       QString::fromUtf8(e.what()));
    }
    QSqlDatabase::removeDatabase(connection);
}

void DatabaseRestore::fail(const QString& text) {
    m_prompt.message(Title, text, UserPrompt::Icon::Critical);
}
