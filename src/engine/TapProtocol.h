#pragma once

#include "PagerProtocol.h"
#include "TapReplyParser.h"
#include "TransmitterDialogue.h"

#include <QByteArrayList>

// TAP 1.8 in automatic mode, Velmora as the entry device on a direct line to the paging
// terminal: the log-on of section 3.0 (<CR> until "ID=", <ESC>PG1 with the optional password,
// the terminal's <ACK> and go-ahead <ESC>[p), one block after another, and the log-off
// <EOT><CR> once no page waits. The times and counts are those of section 7.0.
class TapProtocol : public PagerProtocol, public TransmitterDialogue {
public:
    // Section 7.0's timing and retry parameters.
    static constexpr qint64 T1Ms = 2000;  // between the <CR>s of the log-on
    static constexpr qint64 T3Ms = 10000; // the terminal's answer to a log-on or a block
    static constexpr int N1 = 3;          // <CR>s sent before giving up on "ID="
    static constexpr int N2 = 3;          // times a block is sent again after <NAK> or silence
    static constexpr int N3 = 3;          // log-on attempts

    explicit TapProtocol(QString password);

    QString command(const QString& capCode, const QString& pageText) const override;
    TransmitterDialogue* dialogue() override { return this; }

    bool isIdle() const override { return m_blocks.isEmpty(); }
    void deliver(const QByteArray& command, qint64 nowMs) override;
    void advance(const QByteArray& received, qint64 nowMs, bool pagesWaiting) override;
    void reset() override;

private:
    enum class State {
        LoggedOff,
        WaitingForId,
        LoggingOn,
        WaitingForGoAhead,
        Ready,
        Sending,
        LoggingOff
    };

    void handle(const TapReplyParser::Event& event, qint64 nowMs);
    void timeOut(qint64 nowMs);
    void logOn(qint64 nowMs);
    void loggedOff(qint64 nowMs);
    void sendCarriageReturn(qint64 nowMs);
    void sendLogOn(qint64 nowMs);
    void sendBlock(qint64 nowMs);
    void blockAnswered(qint64 nowMs);
    void giveUp(Outcome outcome, const QString& reason);
    void enter(State state, qint64 nowMs, qint64 waitMs);

    QString m_password;
    TapReplyParser m_parser;
    State m_state = State::LoggedOff;
    qint64 m_deadline = 0;
    int m_tries = 0;
    int m_logOns = 0;
    // The blocks of the page under way, the first being the one on the line.
    QByteArrayList m_blocks;
    // The last response text, the reason given with a refusal.
    QString m_lastText;
};
