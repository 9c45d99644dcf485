#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The dialogue with a paging transmitter that acknowledges each page: fed what the transmitter
// sent and the elapsed time, it says what to write next and, once the transmitter has accepted,
// refused or never answered a page, the outcome of that page. It does no input or output itself,
// so the pager unit link drives it from the send step and tests drive it with bytes and times.
class TransmitterDialogue {
public:
    enum class Outcome { Pending, Accepted, Refused, NotAccepted };
    struct Result {
        Outcome outcome = Outcome::Pending;
        // Why a page did not go: the transmitter's own words where it gave any.
        QString reason;
    };

    virtual ~TransmitterDialogue() = default;

    // True while no page is being delivered, so the next one may be handed over.
    virtual bool isIdle() const = 0;
    // Starts delivering one page command (as the protocol formatted it) at elapsed time nowMs.
    virtual void deliver(const QByteArray& command, qint64 nowMs) = 0;
    // What the transmitter sent since the last call (may be empty), the elapsed time now, and
    // whether more pages wait: drives the replies, the time-outs and the idle log-off.
    virtual void advance(const QByteArray& received, qint64 nowMs, bool pagesWaiting) = 0;
    // The line went down: whatever was under way is over.
    virtual void reset() = 0;

    // The bytes to write to the transmitter now.
    QByteArray takeOutput() { return std::exchange(m_output, {}); }
    // The outcome of the page delivered last, once; Pending while it is under way.
    Result takeResult() { return std::exchange(m_result, {}); }
    // Lines for the debug log: the transmitter's response texts, retries, time-outs.
    QStringList takeLog() { return std::exchange(m_log, {}); }
    // False once the transmitter failed to answer in time; true again at its next answer.
    bool isAnswering() const { return m_answering; }

protected:
    void write(const QByteArray& bytes) { m_output += bytes; }
    void finish(Outcome outcome, const QString& reason = QString()) {
        m_result = {outcome, reason};
    }
    void log(const QString& line) { m_log << line; }
    void setAnswering(bool answering) { m_answering = answering; }

private:
    QByteArray m_output;
    Result m_result;
    QStringList m_log;
    bool m_answering = true;
};
