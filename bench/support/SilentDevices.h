#pragma once

#include "AlertSound.h"
#include "EngineReporter.h"
#include "Pause.h"

// The engine's sound, pause and error report for a benchmark: nothing heard, nothing waited for,
// nothing shown.
class SilentDevices : public AlertSound, public Pause, public EngineReporter {
public:
    void play() override {}
    void pause(int) override {}
    void reportError(const QString&, const QString&) override {}
};
