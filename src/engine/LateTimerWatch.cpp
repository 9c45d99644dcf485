#include "LateTimerWatch.h"

#include "Clock.h"

LateTimerWatch::LateTimerWatch(QString what, qint64 periodMs, const Clock& clock, DebugSink debug)
    : m_what(std::move(what)), m_periodMs(periodMs), m_clock(clock), m_debug(std::move(debug)) {}

void LateTimerWatch::ran() {
    const qint64 nowMs = m_clock.elapsedMs();
    if (m_lastRunMs) {
        const qint64 lateMs = nowMs - *m_lastRunMs - m_periodMs;
        if (lateMs > LateMs && m_debug)
            m_debug(
                QStringLiteral("The %1 ran %2 s late").arg(m_what).arg(lateMs / 1000.0, 0, 'f', 1));
    }
    m_lastRunMs = nowMs;
}
