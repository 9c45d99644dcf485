#pragma once

#include "DebugSink.h"
#include "PagerProtocol.h"
#include "clsQueue.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class Clock;
class EngineReporter;
class PageOutcome;
class SerialLine;
class TransmitterDialogue;

// Everything that goes out to the pager unit: the page command, the FIFO that holds commands
// until the send step lets them out one at a time, the spacing and the unit's acknowledgement,
// and the opening of the pager port.
class PagerUnitLink {
public:
    PagerUnitLink(const Clock& clock, SerialLine& pagerLine, EngineReporter& reporter,
                  DebugSink debug);

    // Told of every page that leaves, and of every page that never will.
    void setOutcome(PageOutcome* outcome) { m_outcome = outcome; }

    // Formats the page command and queues it; nothing is written to the port here. page says
    // what the command belongs to (its class, its call, its log row); its command, cap code and
    // group name are filled in here.
    void SendToPagerUnit(const QString& capCode, const QString& pageText, const QString& groupName,
                         clsQueue::Entry page = {});
    // Queues a complete command unchanged, as a first page of no call.
    void SendToPagerQueue(const QString& command);
    // The send step, run at the end of every tick: writes at most one command. While the pager
    // line is down the commands wait in the FIFO, and go out in order once it is back.
    void SendNextQueuedPage(bool usePagerHandshake, int secondsBetweenPagerPages);
    bool HasWaitingPage(qint64 callId, const QString& capCode) const {
        return m_pageFIFO.HasWaiting(callId, capCode);
    }
    // Takes a closed call's waiting pages out of the FIFO (they would send staff to a call that is
    // over); each is a page that never left, for the reason given.
    void WithdrawPages(qint64 callId, const QString& reason);
    // After the database was replaced under the waiting commands (see clsQueue::ForgetLogRows).
    void ForgetLogRows() { m_pageFIFO.ForgetLogRows(); }
    // (Re)opens the pager port on the remembered port text; false after the error message.
    bool TestAndOpenOutgoingPort(const QString& rememberedPort);

    // The transmitter's protocol, the "CA" command until another is chosen at start.
    void usePagerProtocol(std::unique_ptr<PagerProtocol> protocol);
    // False while the transmitter of a protocol that acknowledges each page has stopped
    // answering.
    bool TransmitterAnswering() const;

    // The wall time the last command was written, for people to read; the spacing is measured
    // on elapsed time.
    QDateTime DateLastPageSent() const { return m_dateLastPageSent; }
    const clsQueue& PageFIFO() const { return m_pageFIFO; }
    // Since the start: commands written to the pager unit, and pages that never left (dropped
    // from a full FIFO, or withdrawn when their call closed).
    quint64 PagesSent() const { return m_pagesSent; }
    quint64 PagesNotSent() const { return m_pagesNotSent; }

private:
    void queue(const clsQueue::Entry& entry);
    void readAcknowledgement();
    void notSent(const clsQueue::Entry& page, const QString& reason);
    // The page went out (written, or accepted by the transmitter) at the elapsed time.
    void left(const clsQueue::Entry& page, qint64 nowMs);
    // The send step of a transmitter that acknowledges each page: its acceptance, not the
    // spacing, lets the next page go.
    void sendThroughDialogue(TransmitterDialogue& dialogue);
    void writeDialogueOutput(TransmitterDialogue& dialogue);
    void debugLine(const QString& text) const;

    const Clock& m_clock;
    SerialLine& m_line;
    EngineReporter& m_reporter;
    DebugSink m_debug;
    PageOutcome* m_outcome = nullptr;
    clsQueue m_pageFIFO;
    // Zero of the system's dates until the first command of the run is written.
    QDateTime m_dateLastPageSent{QDate(1899, 12, 30), QTime(0, 0)};
    // When the last command was written, on elapsed time; nothing when the next may go at once
    // (none written yet, or the unit acknowledged the last).
    std::optional<qint64> m_lastSentMs;
    QString m_port;
    quint64 m_pagesSent = 0;
    quint64 m_pagesNotSent = 0;
    std::unique_ptr<PagerProtocol> m_protocol;
    // The page the dialogue is delivering; it has left the FIFO.
    std::optional<clsQueue::Entry> m_pageUnderWay;
};
