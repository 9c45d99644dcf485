#pragma once

#include "TransmitterSimulator.h"

#include <QByteArray>
#include <QTimer>

// Plays the pager unit of the "CA" command: prints every command it receives as one line
// "HH:mm:ss TEXT" with control characters made visible, and answers "Page Sent" when asked.
class PagerUnitSimulator : public TransmitterSimulator {
public:
    PagerUnitSimulator(PseudoTerminal& line, bool acknowledge, Output output);

protected:
    void received(const QByteArray& bytes) override;

private:
    bool m_acknowledge;
    QByteArray m_pending;
    // Text without its carriage return is printed as it stands after this long.
    QTimer m_partialTimer;
};
