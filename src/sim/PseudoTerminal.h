#pragma once

#include <QByteArray>
#include <QString>

// One pseudo-terminal in raw mode, linked under a COM<n> name for the program to open. The
// simulator keeps a slave descriptor of its own open, so the master never sees a hang-up when the
// program closes or reopens its side.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return m_master >= 0; }
    QString errorString() const { return m_error; }
    QString slaveName() const { return m_slaveName; }
    int masterFd() const { return m_master; }

    // Makes `path` a symbolic link to the slave device; a stale link of an earlier run is replaced.
    bool linkAs(const QString& path);
    // False when the program's side did not take all of the bytes.
    bool write(const QByteArray& data);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    QString m_link;
    QString m_error;
};
