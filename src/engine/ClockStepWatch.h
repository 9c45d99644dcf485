#pragma once

#include "DebugSink.h"

#include <QtGlobal>

#include <optional>

class Clock;

// Notices a step of the wall clock (NTP, a hand, a box that booted with a stale clock): the
// distance between wall and elapsed time changes. Nothing in the engine paces on the wall
// clock, so a step changes nothing; it is one debug line, so the log explains the times people
// read.
class ClockStepWatch {
public:
    // Smaller differences are the two clocks drifting and the timers' own jitter.
    static constexpr qint64 StepMs = 2000;

    ClockStepWatch(const Clock& clock, DebugSink debug);

    // Looks once; the first look only takes the clocks' distance.
    void check();

private:
    const Clock& m_clock;
    DebugSink m_debug;
    std::optional<qint64> m_offsetMs;
};
