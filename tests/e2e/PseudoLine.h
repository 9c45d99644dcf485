#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// One end of a serial line: the program opens the linked name, the test holds the other side.
// Destroying it is the line going away: the far side closes and the link is removed.
class PseudoLine {
public:
    explicit PseudoLine(const QString& linkPath);
    ~PseudoLine();
    PseudoLine(const PseudoLine&) = delete;
    PseudoLine& operator=(const PseudoLine&) = delete;

    bool isValid() const { return m_master >= 0; }

    void send(const QByteArray& bytes) const;

    // Everything the program writes until `count` carriage returns have arrived or the time is up.
    QByteArray readCommands(int count, std::chrono::milliseconds timeout);

private:
    QString m_linkPath;
    int m_master = -1;
    int m_slave = -1;
    QByteArray m_received;
};
