#pragma once

// A wait during which other events keep running, so a scan or a tick may run inside it.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void pause(int seconds) = 0;
};
