#include "EspaPagingSystemSimulator.h"

EspaPagingSystemSimulator::EspaPagingSystemSimulator(PseudoTerminal& line, bool reportStatus,
                                                     Misbehaviour misbehaviour, Output output)
    : TransmitterSimulator(line, misbehaviour, std::move(output)), m_reportStatus(reportStatus) {}

void EspaPagingSystemSimulator::received(const QByteArray& bytes) {
    using Kind = EspaReplyParser::Kind;
    for (const EspaReplyParser::Event& event : m_parser.parse(bytes)) {
        switch (event.kind) {
        case Kind::Select:
            if (event.address != '2')
                break;
            if (!m_statusFor.isEmpty()) {
                // Taken as a poll: the paging system has something to say to the control station.
                answer("1\x05");
                m_state = State::Reporting;
            } else {
                answer(QByteArray(1, EspaBlock::ACK));
                m_state = State::Selected;
            }
            break;
        case Kind::Ack:
            if (m_state == State::Reporting) {
                // Record 7, call status: the page went out.
                answer(EspaBlock::build(
                    EspaBlock::StatusInformation,
                    {{EspaBlock::CallAddress, m_statusFor}, {EspaBlock::CallStatus, "4"}}));
                m_state = State::SendingStatus;
            } else if (m_state == State::SendingStatus) {
                m_statusFor.clear();
                answer(QByteArray(1, EspaBlock::EOT));
                m_state = State::Neutral;
            }
            break;
        case Kind::Block:
            if (m_state == State::Selected)
                block(event.block);
            break;
        case Kind::BadBlock:
            if (m_state == State::Selected)
                answer(QByteArray(1, EspaBlock::NAK));
            break;
        case Kind::Eot:
            if (m_state == State::Selected)
                m_state = State::Neutral;
            break;
        case Kind::Nak:
            break;
        }
    }
}

void EspaPagingSystemSimulator::block(const EspaBlock::Parsed& block) {
    QByteArray address;
    QByteArray message;
    for (const EspaBlock::Record& record : block.records) {
        if (record.identifier == EspaBlock::CallAddress)
            address = record.data;
        else if (record.identifier == EspaBlock::DisplayMessage)
            message = record.data;
    }
    if (block.header != EspaBlock::CallToPager || isUnknownPager(address) || nakThisBlock()) {
        answer(QByteArray(1, EspaBlock::NAK));
        return;
    }
    print("ESPA " + QString::fromLatin1(address) + ": " + visible(message));
    answer(QByteArray(1, EspaBlock::ACK));
    if (m_reportStatus)
        m_statusFor = address;
    pageTaken();
}
