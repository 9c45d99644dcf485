#pragma once

#include "AlertSound.h"
#include "EngineReporter.h"
#include "ManualClock.h"
#include "Pause.h"

// The engine's sound, pause and error report for a test on a manual clock: nothing is heard, a
// pause moves the clock on instead of waiting, and errors are dropped.
class QuietEngineDevices : public AlertSound, public Pause, public EngineReporter {
public:
    explicit QuietEngineDevices(ManualClock& clock) : m_clock(clock) {}
    void play() override {}
    void pause(int seconds) override { m_clock.advance(seconds); }
    void reportError(const QString&, const QString&) override {}

private:
    ManualClock& m_clock;
};
