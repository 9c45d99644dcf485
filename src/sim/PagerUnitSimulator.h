#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <functional>

class PseudoTerminal;

// Plays the paging transmitter on a pseudo-terminal: prints every command it receives as one
// line "HH:mm:ss TEXT" with control characters made visible, and answers "Page Sent" when asked.
class PagerUnitSimulator : public QObject {
public:
    using Output = std::function<void(const QString& line)>;

    PagerUnitSimulator(PseudoTerminal& line, bool acknowledge, Output output);

    // The bytes as printed: CR as <cr>, LF as <lf>, other control bytes as <hh>.
    static QString visible(const QByteArray& bytes);

private:
    void readAvailable();
    void print(const QByteArray& bytes);

    PseudoTerminal& m_line;
    bool m_acknowledge;
    Output m_output;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
    // Text without its carriage return is printed as it stands after this long.
    QTimer m_partialTimer;
};
