#pragma once

#include <QProcess>
#include <QStringList>

// velmora-sim from the build, run for one test and ended with it.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const QStringList& args);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    QProcess& process() { return m_process; }
    // The next line printed, without its line feed; empty when none comes in time.
    QString nextLine(int timeoutMs = 3000);
    // Sends one line to the simulator's standard input: a code for the DSD line.
    void type(const QByteArray& line);
    // Ends with SIGTERM; true when it ended normally with exit code 0.
    bool terminate();

private:
    QProcess m_process;
};
