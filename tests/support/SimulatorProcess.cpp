#include "SimulatorProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

SimulatorProcess::SimulatorProcess(const QStringList& args) {
    const QString bin =
        qEnvironmentVariable("VELMORA_BIN_DIR", QCoreApplication::applicationDirPath());
    m_process.start(bin + "/velmora-sim", args);
}

SimulatorProcess::~SimulatorProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString SimulatorProcess::nextLine(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine() && !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    return QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

void SimulatorProcess::type(const QByteArray& line) {
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(3000);
}

bool SimulatorProcess::terminate() {
    m_process.terminate();
    return m_process.waitForFinished(3000) && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}
