#include "DatabaseLocation.h"

#include "Database.h"
#include "DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

const QString DatabaseLocation::FileName = QStringLiteral("Devadod.mdb");

DatabaseLocation::DatabaseLocation(const QString& explicitPath, const QString& programFolder,
                                   bool programFolderWritable, const QString& userDataFolder) {
    if (!explicitPath.isEmpty()) {
        m_path = QFileInfo(explicitPath).absoluteFilePath();
    } else if (programFolderWritable) {
        m_path = QDir(programFolder).filePath(FileName);
    } else {
        m_path = QDir(userDataFolder).filePath(FileName);
        m_inUserDataFolder = true;
    }
}

void DatabaseLocation::createIfMissing() const {
    if (!m_inUserDataFolder || QFileInfo::exists(m_path))
        return;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw DatabaseError("The folder " + folder + " could not be created.");
    Database::createFile(m_path);
}

QString DatabaseLocation::userDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Velmora"));
}

bool DatabaseLocation::isWritableProgramFolder(const QString& folder) {
    const QString installed = QFileInfo(QStringLiteral(VELMORA_INSTALL_BINDIR)).canonicalFilePath();
    if (!installed.isEmpty() && QFileInfo(folder).canonicalFilePath() == installed)
        return false;
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString DatabaseLocation::installedProgramFolder() {
    return QStringLiteral(VELMORA_INSTALL_BINDIR);
}
