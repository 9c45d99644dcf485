#include "ClockStepWatch.h"

#include "Clock.h"

#include <cmath>

ClockStepWatch::ClockStepWatch(const Clock& clock, DebugSink debug)
    : m_clock(clock), m_debug(std::move(debug)) {}

void ClockStepWatch::check() {
    const qint64 offsetMs = m_clock.now().toMSecsSinceEpoch() - m_clock.elapsedMs();
    if (m_offsetMs && std::abs(offsetMs - *m_offsetMs) >= StepMs && m_debug)
        m_debug(QStringLiteral("The clock changed by %1 s")
                    .arg(std::llround(double(offsetMs - *m_offsetMs) / 1000.0)));
    if (!m_offsetMs || std::abs(offsetMs - *m_offsetMs) >= StepMs)
        m_offsetMs = offsetMs;
}
