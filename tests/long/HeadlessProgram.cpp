#include "HeadlessProgram.h"

#include <chrono>
#include <poll.h>
#include <unistd.h>

HeadlessProgram::HeadlessProgram(ProgramFolder& folder) : m_folder(folder) {
    m_dsd.linkAs(folder.filePath("com/COM5"));
    m_pagerUnit.linkAs(folder.filePath("com/COM6"));
}

HeadlessProgram::~HeadlessProgram() {
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

bool HeadlessProgram::start(const QString& databasePath) {
    QProcessEnvironment environment = m_folder.environment();
    // Under the sanitizer, a small quarantine keeps the program's memory readings about the
    // program; elsewhere the variable does nothing.
    const QString sanitizer = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS",
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + "quarantine_size_mb=16");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora",
                    {"--headless", "--db", databasePath});
    if (!m_process.waitForStarted())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_output.contains("Velmora runs without windows") &&
           m_process.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
        m_process.waitForReadyRead(100);
        m_output += m_process.readAll();
    }
    return m_output.contains("Velmora runs without windows");
}

QByteArray HeadlessProgram::output() {
    if (m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(0);
    m_output += m_process.readAll();
    return m_output;
}

QByteArray HeadlessProgram::takePagerBytes(int waitMs) {
    output();
    QByteArray bytes;
    pollfd fd{m_pagerUnit.masterFd(), POLLIN, 0};
    for (int timeout = waitMs; ::poll(&fd, 1, timeout) > 0; timeout = 0) {
        char buffer[4096];
        const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

void HeadlessProgram::kill() {
    m_process.kill();
    m_process.waitForFinished(10000);
}

bool HeadlessProgram::terminate() {
    m_process.terminate();
    return m_process.waitForFinished(10000) && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}
