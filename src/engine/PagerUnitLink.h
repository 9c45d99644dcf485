#pragma once

#include "DebugSink.h"
#include "clsQueue.h"

#include <QDateTime>
#include <QString>

class Clock;
class EngineReporter;
class SerialLine;

// Everything that goes out to the pager unit: the page command, the FIFO that holds commands
// until the send step lets them out one at a time, the spacing and the unit's acknowledgement,
// and the opening of the pager port.
class PagerUnitLink {
public:
    PagerUnitLink(const Clock& clock, SerialLine& pagerLine, EngineReporter& reporter,
                  DebugSink debug);

    // Formats the page command and queues it in its class; nothing is written to the port here.
    // callId names the call the page belongs to (0: none), so that a repeat is not queued twice
    // and a cancelled call's waiting pages can be withdrawn.
    void SendToPagerUnit(const QString& capCode, const QString& pageText, const QString& groupName,
                         clsQueue::Kind kind = clsQueue::Kind::First, qint64 callId = 0);
    // Queues a complete command unchanged, as a first page of no call.
    void SendToPagerQueue(const QString& command);
    // The send step, run at the end of every tick: writes at most one command. While the pager
    // line is down the commands wait in the FIFO, and go out in order once it is back.
    void SendNextQueuedPage(bool usePagerHandshake, int secondsBetweenPagerPages);
    bool HasWaitingPage(qint64 callId, const QString& capCode) const {
        return m_pageFIFO.HasWaiting(callId, capCode);
    }
    // Takes a closed call's waiting pages out of the FIFO: they would send staff to a call that
    // is over.
    void WithdrawPages(qint64 callId);
    // (Re)opens the pager port on the remembered port text; false after the error message.
    bool TestAndOpenOutgoingPort(const QString& rememberedPort);

    QDateTime DateLastPageSent() const { return m_dateLastPageSent; }
    const clsQueue& PageFIFO() const { return m_pageFIFO; }

private:
    void queue(const clsQueue::Entry& entry);
    void readAcknowledgement();
    void debugLine(const QString& text) const;

    const Clock& m_clock;
    SerialLine& m_line;
    EngineReporter& m_reporter;
    DebugSink m_debug;
    clsQueue m_pageFIFO;
    // Zero of the system's dates, so the first command of a run goes out at once.
    QDateTime m_dateLastPageSent{QDate(1899, 12, 30), QTime(0, 0)};
    QString m_port;
};
