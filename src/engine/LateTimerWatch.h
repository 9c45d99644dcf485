#pragma once

#include "DebugSink.h"

#include <QString>

#include <optional>

class Clock;

// Notices when a once-a-second timer of the engine ran late: something held the engine's thread
// (a long window action, a stalled disk, a suspended machine). One debug line per late run says
// how late, measured on elapsed time, so any stall shows in the log.
class LateTimerWatch {
public:
    static constexpr qint64 LateMs = 2000;

    // what: "scan" or "queue tick", as the line names it.
    LateTimerWatch(QString what, qint64 periodMs, const Clock& clock, DebugSink debug);

    // At every run of the timer.
    void ran();
    // The timer starts (again): the time it was stopped is no delay.
    void restart() { m_lastRunMs.reset(); }

private:
    QString m_what;
    qint64 m_periodMs;
    const Clock& m_clock;
    DebugSink m_debug;
    std::optional<qint64> m_lastRunMs;
};
