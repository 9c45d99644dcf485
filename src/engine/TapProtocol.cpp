#include "TapProtocol.h"

#include "TapBlock.h"

TapProtocol::TapProtocol(QString password) : m_password(std::move(password)) {}

QString TapProtocol::command(const QString& capCode, const QString& pageText) const {
    return QString::fromLatin1(TapBlock::page(capCode, pageText));
}

void TapProtocol::enter(State state, qint64 nowMs, qint64 waitMs) {
    m_state = state;
    m_deadline = nowMs + waitMs;
}

void TapProtocol::deliver(const QByteArray& command, qint64 nowMs) {
    m_blocks = TapBlock::split(command);
    m_lastText.clear();
    m_tries = 0;
    if (m_state == State::Ready)
        sendBlock(nowMs);
    else if (m_state != State::LoggingOff)
        logOn(nowMs);
    // During a log-off the new session starts once the terminal has said goodbye.
}

void TapProtocol::logOn(qint64 nowMs) {
    m_logOns = 0;
    m_parser.clear();
    sendCarriageReturn(nowMs);
}

void TapProtocol::loggedOff(qint64 nowMs) {
    m_state = State::LoggedOff;
    if (!isIdle())
        logOn(nowMs);
}

void TapProtocol::reset() {
    m_blocks.clear();
    m_parser.clear();
    m_state = State::LoggedOff;
}

void TapProtocol::sendCarriageReturn(qint64 nowMs) {
    ++m_tries;
    write(QByteArray(1, TapBlock::CR));
    enter(State::WaitingForId, nowMs, T1Ms);
}

void TapProtocol::sendLogOn(qint64 nowMs) {
    ++m_logOns;
    // <ESC>PG1: the alphanumeric paging service of automatic mode; the password follows it.
    write(QByteArray(1, TapBlock::ESC) + "PG1" + m_password.toLatin1() + TapBlock::CR);
    enter(State::LoggingOn, nowMs, T3Ms);
}

void TapProtocol::sendBlock(qint64 nowMs) {
    ++m_tries;
    write(m_blocks.first());
    enter(State::Sending, nowMs, T3Ms);
}

void TapProtocol::giveUp(Outcome outcome, const QString& reason) {
    m_blocks.clear();
    if (m_state != State::Ready)
        m_state = State::LoggedOff;
    finish(outcome, reason);
}

void TapProtocol::advance(const QByteArray& received, qint64 nowMs, bool pagesWaiting) {
    for (const TapReplyParser::Event& event : m_parser.parse(received)) {
        if (event.kind == TapReplyParser::Kind::Text) {
            // Appendix A: the terminal's numbered response texts say what it did and why.
            log("TAP: " + event.text);
            m_lastText = event.text;
            continue;
        }
        setAnswering(true);
        handle(event, nowMs);
    }
    if (m_state != State::LoggedOff && m_state != State::Ready && nowMs >= m_deadline)
        timeOut(nowMs);
    if (m_state == State::Ready && isIdle() && !pagesWaiting) {
        write(QByteArray(1, TapBlock::EOT) + TapBlock::CR);
        enter(State::LoggingOff, nowMs, T3Ms);
    }
}

void TapProtocol::handle(const TapReplyParser::Event& event, qint64 nowMs) {
    using Kind = TapReplyParser::Kind;
    if (event.kind == Kind::Disconnect) {
        // The terminal ends the session: at the end of a log-off, or forced at any other time.
        if (m_state == State::LoggingOff) {
            loggedOff(nowMs);
            return;
        }
        const bool wasSending = !isIdle() && m_state != State::LoggedOff;
        m_state = State::LoggedOff;
        if (wasSending)
            giveUp(Outcome::NotAccepted, m_lastText.isEmpty()
                                             ? QStringLiteral("the transmitter disconnected")
                                             : m_lastText);
        else
            log(QStringLiteral("TAP: the transmitter ended the session"));
        return;
    }
    switch (m_state) {
    case State::WaitingForId:
        if (event.kind == Kind::IdPrompt) {
            m_tries = 0;
            sendLogOn(nowMs);
        }
        break;
    case State::LoggingOn:
        if (event.kind == Kind::Ack)
            enter(State::WaitingForGoAhead, nowMs, T3Ms);
        else if (event.kind == Kind::Nak && m_logOns < N3)
            sendLogOn(nowMs);
        else if (event.kind == Kind::Nak)
            giveUp(Outcome::NotAccepted, QStringLiteral("the transmitter refused the log-on"));
        break;
    case State::WaitingForGoAhead:
        if (event.kind == Kind::GoAhead) {
            m_tries = 0;
            sendBlock(nowMs);
        }
        break;
    case State::Sending:
        if (event.kind == Kind::Ack)
            blockAnswered(nowMs);
        else if (event.kind == Kind::Nak && m_tries <= N2)
            sendBlock(nowMs);
        else if (event.kind == Kind::Nak) {
            // The session stays: the next page may fare better.
            m_state = State::Ready;
            giveUp(Outcome::NotAccepted,
                   QStringLiteral("the transmitter did not take the block (NAK)"));
        } else if (event.kind == Kind::Refused) {
            m_state = State::Ready;
            giveUp(Outcome::Refused, m_lastText.isEmpty()
                                         ? QStringLiteral("refused by the transmitter")
                                         : m_lastText);
        }
        break;
    case State::LoggedOff:
    case State::Ready:
    case State::LoggingOff:
        break;
    }
}

void TapProtocol::blockAnswered(qint64 nowMs) {
    m_blocks.removeFirst();
    m_state = State::Ready;
    m_tries = 0;
    if (isIdle())
        finish(Outcome::Accepted);
    else
        sendBlock(nowMs);
}

void TapProtocol::timeOut(qint64 nowMs) {
    switch (m_state) {
    case State::WaitingForId:
        if (m_tries < N1) {
            sendCarriageReturn(nowMs);
            return;
        }
        log(QStringLiteral("TAP: no \"ID=\" after %1 carriage returns").arg(N1));
        break;
    case State::LoggingOn:
        if (m_logOns < N3) {
            sendLogOn(nowMs);
            return;
        }
        log(QStringLiteral("TAP: no answer to the log-on"));
        break;
    case State::WaitingForGoAhead:
        log(QStringLiteral("TAP: no go-ahead after the log-on"));
        break;
    case State::Sending:
        if (m_tries <= N2) {
            log(QStringLiteral("TAP: no answer to the block, sent again"));
            sendBlock(nowMs);
            return;
        }
        log(QStringLiteral("TAP: no answer to the block"));
        break;
    case State::LoggingOff:
        // The session is over whether or not the terminal said goodbye.
        loggedOff(nowMs);
        return;
    case State::LoggedOff:
    case State::Ready:
        return;
    }
    setAnswering(false);
    m_state = State::LoggedOff;
    giveUp(Outcome::NotAccepted, QStringLiteral("no answer from the transmitter"));
}
