#include "PagerUnitLink.h"

#include "Clock.h"
#include "EngineReporter.h"
#include "SerialLine.h"

namespace {
const QString crlf = QStringLiteral("\r\n");

QString shownWithCarriageReturns(QString command) {
    return command.replace(QLatin1Char('\r'), QStringLiteral("<cr>"));
}

// The pager unit expects single-byte text; Latin-1 stands in for the workstation's code page.
QByteArray onTheLine(const QString& command) {
    return command.toLatin1();
}
} // namespace

PagerUnitLink::PagerUnitLink(const Clock& clock, SerialLine& pagerLine, EngineReporter& reporter,
                             DebugSink debug)
    : m_clock(clock), m_line(pagerLine), m_reporter(reporter), m_debug(std::move(debug)) {}

void PagerUnitLink::debugLine(const QString& text) const {
    if (m_debug)
        m_debug(text);
}

void PagerUnitLink::SendToPagerUnit(const QString& capCode, const QString& pageText,
                                    const QString& groupName, clsQueue::Kind kind, qint64 callId) {
    // Joined, not formatted: braces in a name or a typed text must reach the pager unchanged.
    const QString command =
        QStringLiteral("CA") + capCode + QStringLiteral(" 3 ") + pageText + QLatin1Char('\r');
    queue({command, kind, callId, capCode});
    QString line = "[" + m_clock.now().toString("H:mm:ss") + "] ";
    if (!groupName.trimmed().isEmpty())
        line += "Group: '" + groupName + "', ";
    line += "Sent to Pager: '" + shownWithCarriageReturns(command) + "'";
    debugLine(line);
}

void PagerUnitLink::SendToPagerQueue(const QString& command) {
    queue({command, clsQueue::Kind::First, 0, QString()});
}

void PagerUnitLink::queue(const clsQueue::Entry& entry) {
    QString dropped;
    if (!m_pageFIFO.Push(entry, &dropped)) {
        debugLine("Page FIFO full, repeat page dropped: '" + entry.command + "'");
        return;
    }
    if (!dropped.isEmpty())
        debugLine("Page FIFO full, oldest repeat page dropped: '" + dropped + "'");
    debugLine("Send to Pager queue: '" + entry.command + "'");
}

void PagerUnitLink::WithdrawPages(qint64 callId) {
    const int withdrawn = m_pageFIFO.Withdraw(callId);
    if (withdrawn > 0)
        debugLine(QStringLiteral("%1 waiting page(s) of a closed call withdrawn").arg(withdrawn));
}

void PagerUnitLink::readAcknowledgement() {
    const QString answer = QString::fromLatin1(m_line.readAll());
    if (answer.toLower().contains(QLatin1String("page sent"))) {
        debugLine("ack: Page Sent");
        m_dateLastPageSent = m_clock.now().addDays(-1);
    }
}

void PagerUnitLink::SendNextQueuedPage(bool usePagerHandshake, int secondsBetweenPagerPages) {
    if (m_pageFIFO.Count() == 0)
        return;
    if (usePagerHandshake && m_line.isOpen())
        readAcknowledgement();
    const QDateTime now = m_clock.now();
    if (m_dateLastPageSent.addSecs(secondsBetweenPagerPages) > now)
        return;
    const QString command = m_pageFIFO.Front();
    if (command.trimmed().isEmpty()) {
        m_pageFIFO.Pop();
        return;
    }
    // A command never goes into a closed port: it waits at the head until the line is back. One
    // the open port refuses stays there too.
    if (!m_line.isOpen())
        return;
    if (!m_line.write(onTheLine(command))) {
        debugLine("Comm" + m_port + ": write failed (" + m_line.errorString() +
                  "), kept for the next tick: '" + command + "'");
        return;
    }
    m_pageFIFO.Pop();
    debugLine("Comm" + m_port + ": '" + command + "'");
    m_dateLastPageSent = now;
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
