#pragma once

#include "ProgramFolder.h"
#include "PseudoTerminal.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

// `velmora --headless` on a database file, with both of its lines on pseudo-terminals held by the
// test: the test types on the DSD line and reads what the program sends to the pager unit.
class HeadlessProgram {
public:
    explicit HeadlessProgram(ProgramFolder& folder);
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    // Starts the program and waits until its engine runs; false when it does not come up.
    bool start(const QString& databasePath);
    QProcess& process() { return m_process; }

    // Sends bytes on the DSD line as the call unit would.
    bool send(const QByteArray& bytes) { return m_dsd.write(bytes); }
    // Everything the pager unit has received so far that was not taken before, waiting up to
    // `waitMs` for the first byte.
    QByteArray takePagerBytes(int waitMs = 0);

    // What the program has printed so far, both channels; read while the test waits, so that a
    // full pipe never stalls the program.
    QByteArray output();

    // Kills the program with SIGKILL and waits until it is gone.
    void kill();
    // Ends the program with SIGTERM; true when it ended normally with status 0.
    bool terminate();

private:
    ProgramFolder& m_folder;
    PseudoTerminal m_dsd;
    PseudoTerminal m_pagerUnit;
    QProcess m_process;
    QByteArray m_output;
};
