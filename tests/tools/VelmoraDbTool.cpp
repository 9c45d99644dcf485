#include "VelmoraDbTool.h"

#include <QProcess>

ToolRun velmoraDb(const QStringList& args) {
    QProcess process;
    process.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora-db", args);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
