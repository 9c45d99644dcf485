#include "DatabaseBackup.h"

#include "ApplicationTitle.h"
#include "OnlineBackup.h"
#include "UserPrompt.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

DatabaseBackup::DatabaseBackup(UserPrompt& prompt, SaveDialog saveDialog)
    : m_prompt(prompt), m_saveDialog(std::move(saveDialog)) {}

QString DatabaseBackup::proposedName(const QDate& today) {
    return "Backup" + today.toString("yyyy-MM-dd") + ".VelmoraBackup";
}

bool DatabaseBackup::run(const QString& databasePath, bool administratorMode, const QDate& today) {
    const QString folder = QFileInfo(databasePath).dir().filePath("Backup");
    if (!QDir().mkpath(folder)) {
        fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QString chosen = m_saveDialog(folder, proposedName(today));
    // A cancelled dialog copies nothing.
    if (chosen.isEmpty())
        return false;
    const QString target = QFileInfo(chosen).isAbsolute() ? chosen : QDir(folder).filePath(chosen);
    // A copy onto the database in use would replace the file being written, and every call
    // logged afterwards would be lost.
    if (OnlineBackup::isFileOf(databasePath, target)) {
        m_prompt.message(ApplicationTitle,
                         "A backup cannot be saved as " + QDir::toNativeSeparators(target) +
                             ": it is the database " + ApplicationTitle +
                             " is using. Please choose another name.",
                         UserPrompt::Icon::Exclamation);
        return false;
    }
    if (!administratorMode && QFileInfo::exists(target)) {
        m_prompt.message(ApplicationTitle,
                         "While user-level access to " + ApplicationTitle +
                             " create Backups is possible, you are not permitted to backup over "
                             "an existing file. Please change the filename or enable the "
                             "Administrator account",
                         UserPrompt::Icon::Information);
        return false;
    }
    OnlineBackup copy;
    if (!copy.copyFile(databasePath, target)) {
        fail(copy.errorNumber(), copy.errorText());
        return false;
    }
    return true;
}

void DatabaseBackup::fail(int errorNumber, const QString& errorText) {
    m_prompt.message(ApplicationTitle,
                     "Backup failed. Error " + QString::number(errorNumber) + " - " + errorText,
                     UserPrompt::Icon::None);
}
