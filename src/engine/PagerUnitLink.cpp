#include "PagerUnitLink.h"

#include "CaCommandProtocol.h"
#include "Clock.h"
#include "EngineReporter.h"
#include "PageNotSentReason.h"
#include "PageOutcome.h"
#include "SerialLine.h"
#include "TransmitterDialogue.h"

namespace {
const QString crlf = QStringLiteral("\r\n");

// Carriage returns as <cr>; the other control characters of a framed block as <hh>.
QString shownWithCarriageReturns(const QString& command) {
    QString shown;
    for (const QChar c : command) {
        if (c == QLatin1Char('\r'))
            shown += QStringLiteral("<cr>");
        else if (c.unicode() < 0x20)
            shown += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// The pager unit expects single-byte text; Latin-1 stands in for the workstation's code page.
QByteArray onTheLine(const QString& command) {
    return command.toLatin1();
}
} // namespace

PagerUnitLink::PagerUnitLink(const Clock& clock, SerialLine& pagerLine, EngineReporter& reporter,
                             DebugSink debug)
    : m_clock(clock), m_line(pagerLine), m_reporter(reporter), m_debug(std::move(debug)),
      m_protocol(std::make_unique<CaCommandProtocol>()) {}

void PagerUnitLink::usePagerProtocol(std::unique_ptr<PagerProtocol> protocol) {
    m_protocol = std::move(protocol);
}

bool PagerUnitLink::TransmitterAnswering() const {
    const TransmitterDialogue* dialogue = m_protocol->dialogue();
    return !dialogue || dialogue->isAnswering();
}

void PagerUnitLink::debugLine(const QString& text) const {
    if (m_debug)
        m_debug(text);
}

void PagerUnitLink::SendToPagerUnit(const QString& capCode, const QString& pageText,
                                    const QString& groupName, clsQueue::Entry page) {
    page.command = m_protocol->command(capCode, pageText);
    page.capCode = capCode;
    page.groupName = groupName;
    queue(page);
    QString line = "[" + m_clock.now().toString("H:mm:ss") + "] ";
    if (!groupName.trimmed().isEmpty())
        line += "Group: '" + groupName + "', ";
    line += "Sent to Pager: '" + shownWithCarriageReturns(page.command) + "'";
    debugLine(line);
}

void PagerUnitLink::SendToPagerQueue(const QString& command) {
    clsQueue::Entry page;
    page.command = command;
    queue(page);
}

void PagerUnitLink::queue(const clsQueue::Entry& entry) {
    const clsQueue::PushResult pushed = m_pageFIFO.Push(entry);
    if (!pushed.queued) {
        debugLine("Page FIFO full, repeat page dropped: '" + entry.command + "'");
        notSent(entry, PageNotSentReason::PastTheBound);
        return;
    }
    if (pushed.dropped) {
        debugLine("Page FIFO full, oldest repeat page dropped: '" + pushed.dropped->command + "'");
        notSent(*pushed.dropped, PageNotSentReason::PastTheBound);
    }
    debugLine("Send to Pager queue: '" + entry.command + "'");
}

void PagerUnitLink::notSent(const clsQueue::Entry& page, const QString& reason) {
    ++m_pagesNotSent;
    if (m_outcome)
        m_outcome->pageNotSent(page, reason);
}

void PagerUnitLink::WithdrawPages(qint64 callId, const QString& reason) {
    const std::vector<clsQueue::Entry> withdrawn = m_pageFIFO.Withdraw(callId);
    if (withdrawn.empty())
        return;
    debugLine(
        QStringLiteral("%1 waiting page(s) of a closed call withdrawn").arg(withdrawn.size()));
    for (const clsQueue::Entry& page : withdrawn)
        notSent(page, reason);
}

void PagerUnitLink::readAcknowledgement() {
    const QString answer = QString::fromLatin1(m_line.readAll());
    if (answer.toLower().contains(QLatin1String("page sent"))) {
        debugLine("ack: Page Sent");
        m_lastSentMs.reset();
    }
}

void PagerUnitLink::SendNextQueuedPage(bool usePagerHandshake, int secondsBetweenPagerPages) {
    if (TransmitterDialogue* dialogue = m_protocol->dialogue()) {
        sendThroughDialogue(*dialogue);
        return;
    }
    if (m_pageFIFO.Count() == 0)
        return;
    if (usePagerHandshake && m_line.isOpen())
        readAcknowledgement();
    const qint64 nowMs = m_clock.elapsedMs();
    if (m_lastSentMs && nowMs - *m_lastSentMs < qint64(secondsBetweenPagerPages) * 1000)
        return;
    const clsQueue::Entry* front = m_pageFIFO.Front();
    if (front->command.trimmed().isEmpty()) {
        m_pageFIFO.Pop();
        return;
    }
    // A command never goes into a closed port: it waits at the head until the line is back. One
    // the open port refuses stays there too.
    if (!m_line.isOpen())
        return;
    if (!m_line.write(onTheLine(front->command))) {
        debugLine("Comm" + m_port + ": write failed (" + m_line.errorString() +
                  "), kept for the next tick: '" + front->command + "'");
        return;
    }
    const clsQueue::Entry page = *m_pageFIFO.Pop();
    debugLine("Comm" + m_port + ": '" + page.command + "'");
    left(page, nowMs);
}

void PagerUnitLink::left(const clsQueue::Entry& page, qint64 nowMs) {
    ++m_pagesSent;
    m_lastSentMs = nowMs;
    m_dateLastPageSent = m_clock.now();
    if (page.callId != 0 && page.kind != clsQueue::Kind::Cancellation &&
        m_pageFIFO.DropCancellations(page.callPointNumber, page.capCode) > 0)
        debugLine("An earlier cancellation of call point " + QString::number(page.callPointNumber) +
                  " to " + page.capCode + " dropped: the pager has just been sent a later call");
    if (m_outcome)
        m_outcome->pageLeft(page, m_dateLastPageSent);
}

void PagerUnitLink::writeDialogueOutput(TransmitterDialogue& dialogue) {
    const QByteArray output = dialogue.takeOutput();
    if (!output.isEmpty() && !m_line.write(output))
        debugLine("Comm" + m_port + ": write failed (" + m_line.errorString() + ")");
    for (const QString& line : dialogue.takeLog())
        debugLine(line);
}

void PagerUnitLink::sendThroughDialogue(TransmitterDialogue& dialogue) {
    const qint64 nowMs = m_clock.elapsedMs();
    if (!m_line.isOpen()) {
        // The transmitter may never have had the page under way; pages still waiting wait.
        if (m_pageUnderWay) {
            debugLine("Comm" + m_port + ": not sent, the pager line went down: '" +
                      shownWithCarriageReturns(m_pageUnderWay->command) + "'");
            notSent(*m_pageUnderWay, PageNotSentReason::PagerLineDown);
        }
        m_pageUnderWay.reset();
        dialogue.reset();
        return;
    }
    dialogue.advance(m_line.readAll(), nowMs, m_pageFIFO.Count() > 0);
    const TransmitterDialogue::Result result = dialogue.takeResult();
    if (m_pageUnderWay && result.outcome == TransmitterDialogue::Outcome::Accepted) {
        debugLine("Comm" + m_port + ": '" + shownWithCarriageReturns(m_pageUnderWay->command) +
                  "'");
        left(*std::exchange(m_pageUnderWay, std::nullopt), nowMs);
    } else if (m_pageUnderWay && result.outcome != TransmitterDialogue::Outcome::Pending) {
        debugLine("Comm" + m_port + ": not sent (" + result.reason + "): '" +
                  shownWithCarriageReturns(m_pageUnderWay->command) + "'");
        notSent(*std::exchange(m_pageUnderWay, std::nullopt), result.reason);
    }
    while (dialogue.isIdle() && m_pageFIFO.Count() > 0) {
        const clsQueue::Entry page = *m_pageFIFO.Pop();
        // A blank command is dropped, as the "CA" command's send step drops it.
        if (page.command.trimmed().isEmpty())
            continue;
        m_pageUnderWay = page;
        dialogue.deliver(onTheLine(page.command), nowMs);
    }
    writeDialogueOutput(dialogue);
}

bool PagerUnitLink::TestAndOpenOutgoingPort(const QString& rememberedPort) {
    m_port = rememberedPort;
    if (m_line.isOpen())
        m_line.close();
    if (m_line.open(rememberedPort))
        return true;
    const QString title = QStringLiteral("Paging Unit Connection problem (outgoing connection)");
    m_reporter.reportError(
        title,
        title + crlf + crlf + "There was an issue connecting to COMM port " + rememberedPort +
            ". If you are administrator, you can change this through the Settings menu "
            "item." +
            crlf + crlf + "Detailed error description: " + QString::number(m_line.errorNumber()) +
            " - " + m_line.errorString() + ".");
    return false;
}
