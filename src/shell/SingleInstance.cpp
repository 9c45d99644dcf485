#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

QString SingleInstance::lockFilePath() {
    // Without a runtime folder of the session, the temporary folder (asking for the runtime
    // location there only prints a warning and picks a folder of its own).
    const QString folder = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                               ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : QDir::tempPath();
    // The user's ID in the name keeps users apart also when they share the temporary folder.
    return QDir(folder).filePath(QStringLiteral("velmora-%1.lock").arg(getuid()));
}

SingleInstance::SingleInstance() : m_lock(lockFilePath()) {
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    return m_lock.tryLock(0);
}
