#include "LineWatch.h"

#include "Clock.h"
#include "SerialLine.h"

LineWatch::LineWatch(QString name, SerialLine& line, const Clock& clock,
                     std::function<QString()> port)
    : m_name(std::move(name)), m_line(line), m_clock(clock), m_port(std::move(port)) {}

void LineWatch::started(bool opened) {
    m_started = true;
    m_lastTryMs = m_clock.elapsedMs();
    setState(opened, opened ? QString() : m_line.errorString());
}

void LineWatch::failed(const QString& why) {
    m_lastTryMs = m_clock.elapsedMs();
    setState(false, why);
}

bool LineWatch::poll() {
    if (!m_started)
        return m_line.isOpen();
    // A line can also be found closed without having said why (closed by hand, say).
    if (m_open && !m_line.isOpen())
        failed(m_line.errorString());
    if (m_open)
        return true;
    const qint64 nowMs = m_clock.elapsedMs();
    if (m_lastTryMs && nowMs - *m_lastTryMs < RetrySeconds * 1000)
        return false;
    m_lastTryMs = nowMs;
    if (m_line.open(m_port()))
        setState(true);
    return m_open;
}

void LineWatch::setAnswering(bool answering) {
    if (answering == !m_silentSince.isValid())
        return;
    m_silentSince = answering ? QDateTime() : m_clock.now();
    if (m_onChange)
        m_onChange(stateText());
}

QString LineWatch::stateText() const {
    if (m_open && m_silentSince.isValid())
        return m_name + QStringLiteral(": open, the transmitter does not answer since ") +
               m_silentSince.toString("HH:mm:ss");
    if (m_open)
        return m_name + QStringLiteral(": open");
    if (!m_downSince.isValid())
        return m_name + QStringLiteral(": not opened yet");
    return m_name + QStringLiteral(": not connected since ") + m_downSince.toString("HH:mm:ss");
}

void LineWatch::setState(bool open, const QString& why) {
    if (open == m_open && (open || m_downSince.isValid()))
        return;
    m_open = open;
    m_downSince = open ? QDateTime() : m_clock.now();
    if (!m_onChange)
        return;
    QString text = stateText();
    if (!open && !why.isEmpty())
        text += QStringLiteral(" (") + why + QStringLiteral("); trying again every ") +
                QString::number(RetrySeconds) + QStringLiteral(" seconds");
    m_onChange(text);
}
