#pragma once

#include "EspaReplyParser.h"
#include "PagerProtocol.h"
#include "TransmitterDialogue.h"

// ESPA 4.4.4 with Velmora as the control station and the paging system as the slave it selects
// (sections 3.2 to 3.5): <EOT>, the paging system's address and <ENQ>; on its <ACK> the call to
// pager block, sent again on <NAK> or silence; <EOT> to end. A paging system that has something
// to say answers the select with a select of its own: its status information is taken (its
// call status goes to the debug log) and the page is offered again after its <EOT>.
class EspaProtocol : public PagerProtocol, public TransmitterDialogue {
public:
    struct Options {
        char ownAddress = '1';
        char pagingAddress = '2';
        QString beepCoding;
        QString callType;
    };

    // The answer to a select or a block is awaited this long.
    static constexpr qint64 ResponseTimeoutMs = 3000;
    // A select or a block is repeated this often after <NAK> or silence.
    static constexpr int Repeats = 3;

    explicit EspaProtocol(Options options);

    QString command(const QString& capCode, const QString& pageText) const override;
    TransmitterDialogue* dialogue() override { return this; }

    bool isIdle() const override { return m_block.isEmpty(); }
    void deliver(const QByteArray& command, qint64 nowMs) override;
    void advance(const QByteArray& received, qint64 nowMs, bool pagesWaiting) override;
    void reset() override;

private:
    enum class State { Neutral, Selecting, Sending, Receiving };

    void handle(const EspaReplyParser::Event& event, qint64 nowMs);
    void select(qint64 nowMs);
    // A select after a NAK, an EOT or the paging system's own turn, while tries are left.
    void selectAgain(qint64 nowMs);
    void sendBlock(qint64 nowMs);
    void timeOut(qint64 nowMs);
    void end(Outcome outcome, const QString& reason = QString());
    void statusReceived(const EspaBlock::Parsed& block);

    Options m_options;
    EspaReplyParser m_parser;
    State m_state = State::Neutral;
    qint64 m_deadline = 0;
    int m_tries = 0;
    QByteArray m_block;
};
