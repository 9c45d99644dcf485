#include "DatabaseRestore.h"

#include "ApplicationTitle.h"
#include "Clock.h"
#include "DatabaseFileCheck.h"
#include "OnlineBackup.h"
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
                   "stops for a few seconds; calls that are open now are closed in the log and "
                   "paged again from the restored data.");
    if (answer != UserPrompt::Answer::Yes)
        return false;
    return replaceDatabase(backup, QDir(folder).filePath(keptName(m_clock.now())));
}

bool DatabaseRestore::replaceDatabase(const QString& backup, const QString& kept) {
    const QStringList openCalls = m_engine.suspendForRestore();
    OnlineBackup copy;
    if (!copy.copyFile(m_db.databaseName(), kept)) {
        m_engine.resumeAfterRestore(openCalls);
        fail("Restore failed: the current database could not be kept as a backup. Error " +
             failure(copy) + "\r\n\r\nNothing has been changed.");
        return false;
    }
    if (!copy.copyInto(backup, m_db)) {
        m_engine.resumeAfterRestore(openCalls);
        fail("Restore failed. Error " + failure(copy) + "\r\n\r\nNothing has been changed.");
        return false;
    }
    try {
        UpgradeDatabase(m_db);
    } catch (const UpgradeError& e) {
        // The engine must not run on a schema it only half knows: the kept database goes back.
        const bool back = copy.copyInto(kept, m_db);
        m_engine.resumeAfterRestore(openCalls);
        fail(QString("Restore failed: the backup could not be upgraded at step %1 (%2).\r\n\r\n")
                 .arg(e.step())
                 .arg(e.databaseError()) +
             (back ? QString("The database is as it was before the restore.")
                   : "The database could not be put back either: restore " +
                         QDir::toNativeSeparators(kept) + " (error " + failure(copy) + ")."));
        return false;
    }
    m_engine.resumeAfterRestore(openCalls);
    return true;
}

void DatabaseRestore::fail(const QString& text) {
    m_prompt.message(Title, text, UserPrompt::Icon::Critical);
}
