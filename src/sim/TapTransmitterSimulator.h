#pragma once

#include "TransmitterSimulator.h"

// A TAP 1.8 paging terminal in automatic mode: "ID=" for a <CR>, the log-on with an optional
// password, a go-ahead, then one answer per block with the numbered response texts of appendix A
// (211 sent, 511 unknown pager, 514 checksum error), and "115 Goodbye" at the log-off. Prints
// "HH:mm:ss TAP <pager ID>: <message>" for every page it takes.
class TapTransmitterSimulator : public TransmitterSimulator {
public:
    TapTransmitterSimulator(PseudoTerminal& line, QByteArray password, Misbehaviour misbehaviour,
                            Output output);

protected:
    void received(const QByteArray& bytes) override;
    void hangUp() override;

private:
    enum class State { Idle, LogOn, Ready };

    // Takes one whole element off the front of the input; false when it is not all there yet.
    bool takeOne();
    void block(const QByteArray& block);

    QByteArray m_password;
    QByteArray m_input;
    State m_state = State::Idle;
    // A message that continues in the next block.
    QByteArray m_fields;
};
