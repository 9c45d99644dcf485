#pragma once

#include "EspaReplyParser.h"
#include "TransmitterSimulator.h"

// An ESPA 4.4.4 paging system at address 2 beside a control station at address 1: it answers a
// select with <ACK>, a call to pager block with <ACK> (or <NAK> for a bad check or an unknown
// pager), and, when told to report, answers the next select with a select of its own and sends
// the call status of the last page. Prints "HH:mm:ss ESPA <call address>: <message>" for every
// page it takes.
class EspaPagingSystemSimulator : public TransmitterSimulator {
public:
    EspaPagingSystemSimulator(PseudoTerminal& line, bool reportStatus, Misbehaviour misbehaviour,
                              Output output);

protected:
    void received(const QByteArray& bytes) override;

private:
    enum class State { Neutral, Selected, Reporting, SendingStatus };

    void block(const EspaBlock::Parsed& block);

    bool m_reportStatus;
    EspaReplyParser m_parser;
    State m_state = State::Neutral;
    // The call address whose status waits to be reported.
    QByteArray m_statusFor;
};
