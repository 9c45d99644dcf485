#include "EspaProtocol.h"

EspaProtocol::EspaProtocol(Options options) : m_options(std::move(options)) {}

QString EspaProtocol::command(const QString& capCode, const QString& pageText) const {
    return QString::fromLatin1(
        EspaBlock::callToPager(capCode, pageText, m_options.beepCoding, m_options.callType));
}

void EspaProtocol::deliver(const QByteArray& command, qint64 nowMs) {
    m_block = command;
    m_tries = 0;
    m_parser.clear();
    select(nowMs);
}

void EspaProtocol::reset() {
    m_block.clear();
    m_parser.clear();
    m_state = State::Neutral;
}

void EspaProtocol::select(qint64 nowMs) {
    ++m_tries;
    // Section 3.3: every poll or select follows an <EOT>, which also ends whatever was left.
    write(QByteArray(1, EspaBlock::EOT) + m_options.pagingAddress + EspaBlock::ENQ);
    m_state = State::Selecting;
    m_deadline = nowMs + ResponseTimeoutMs;
}

void EspaProtocol::selectAgain(qint64 nowMs) {
    if (m_tries <= Repeats)
        select(nowMs);
    else
        end(Outcome::NotAccepted, QStringLiteral("the paging system is not ready"));
}

void EspaProtocol::sendBlock(qint64 nowMs) {
    ++m_tries;
    write(m_block);
    m_state = State::Sending;
    m_deadline = nowMs + ResponseTimeoutMs;
}

void EspaProtocol::end(Outcome outcome, const QString& reason) {
    // Section 3.3: <EOT> hands the line back, and the control station is in charge again.
    write(QByteArray(1, EspaBlock::EOT));
    m_state = State::Neutral;
    m_block.clear();
    finish(outcome, reason);
}

void EspaProtocol::advance(const QByteArray& received, qint64 nowMs, bool) {
    for (const EspaReplyParser::Event& event : m_parser.parse(received)) {
        setAnswering(true);
        handle(event, nowMs);
    }
    if (m_state != State::Neutral && nowMs >= m_deadline)
        timeOut(nowMs);
}

void EspaProtocol::handle(const EspaReplyParser::Event& event, qint64 nowMs) {
    using Kind = EspaReplyParser::Kind;
    switch (m_state) {
    case State::Selecting:
        if (event.kind == Kind::Ack) {
            m_tries = 0;
            sendBlock(nowMs);
        } else if (event.kind == Kind::Select && event.address == m_options.ownAddress) {
            // The paging system took the select for a poll and has data for us.
            write(QByteArray(1, EspaBlock::ACK));
            m_state = State::Receiving;
            m_deadline = nowMs + ResponseTimeoutMs;
        } else if (event.kind == Kind::Nak || event.kind == Kind::Eot) {
            selectAgain(nowMs);
        }
        break;
    case State::Sending:
        if (event.kind == Kind::Ack)
            end(Outcome::Accepted);
        else if (event.kind == Kind::Nak && m_tries <= Repeats)
            sendBlock(nowMs);
        else if (event.kind == Kind::Nak)
            end(Outcome::Refused, QStringLiteral("the paging system refused the block (NAK)"));
        break;
    case State::Receiving:
        if (event.kind == Kind::Block) {
            write(QByteArray(1, EspaBlock::ACK));
            statusReceived(event.block);
            m_deadline = nowMs + ResponseTimeoutMs;
        } else if (event.kind == Kind::BadBlock) {
            write(QByteArray(1, EspaBlock::NAK));
            m_deadline = nowMs + ResponseTimeoutMs;
        } else if (event.kind == Kind::Eot) {
            // The paging system is done; the page is offered again, as one more try, so a
            // paging system that always has something to say cannot hold the page for ever.
            selectAgain(nowMs);
        }
        break;
    case State::Neutral:
        if (event.kind == Kind::Block)
            statusReceived(event.block);
        break;
    }
}

void EspaProtocol::statusReceived(const EspaBlock::Parsed& block) {
    QString address;
    QString status;
    for (const EspaBlock::Record& record : block.records) {
        if (record.identifier == EspaBlock::CallAddress)
            address = QString::fromLatin1(record.data);
        else if (record.identifier == EspaBlock::CallStatus)
            status = QString::fromLatin1(record.data);
    }
    if (block.header == EspaBlock::StatusInformation && !status.isEmpty())
        log("ESPA: call status " + status + " for call address " + address);
    else
        log(QStringLiteral("ESPA: block of type %1 from the paging system")
                .arg(QLatin1Char(block.header)));
}

void EspaProtocol::timeOut(qint64 nowMs) {
    if (m_state == State::Receiving) {
        // The paging system's turn ended in silence; the control station takes the line back.
        if (m_tries <= Repeats) {
            select(nowMs);
            return;
        }
    } else if (m_tries <= Repeats) {
        log(m_state == State::Selecting ? QStringLiteral("ESPA: no answer to the select, again")
                                        : QStringLiteral("ESPA: no answer to the block, again"));
        if (m_state == State::Selecting)
            select(nowMs);
        else
            sendBlock(nowMs);
        return;
    }
    setAnswering(false);
    end(Outcome::NotAccepted, QStringLiteral("no answer from the paging system"));
}
