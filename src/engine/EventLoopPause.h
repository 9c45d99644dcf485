#pragma once

#include "Pause.h"

// Waits in a nested event loop, so timers and other events are handled meanwhile.
class EventLoopPause : public Pause {
public:
    void pause(int seconds) override;
};
