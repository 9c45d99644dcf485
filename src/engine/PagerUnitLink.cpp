#include "PagerUnitLink.h"

#include "Clock.h"
#include "EngineReporter.h"
#include "FormatString.h"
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
                                    const QString& groupName) {
    const QString command =
        FormatString("CA{0} 3 {1}{2}", {capCode, pageText, QString(QLatin1Char('\r'))});
    SendToPagerQueue(command);
    QString line = "[" + m_clock.now().toString("H:mm:ss") + "] ";
    if (!groupName.trimmed().isEmpty())
        line += "Group: '" + groupName + "', ";
    line += "Sent to Pager: '" + shownWithCarriageReturns(command) + "'";
    debugLine(line);
}

void PagerUnitLink::SendToPagerQueue(const QString& command) {
    m_pageFIFO.Push(command);
    debugLine("Send to Pager queue: '" + command + "'");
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
    // A command the open port refuses stays at the head, so the page is not lost; a port that
    // has failed closes itself, and the command is then dropped as on any closed port.
    if (m_line.isOpen() && !m_line.write(onTheLine(command))) {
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
