#pragma once

// The call sound; playing returns at once and does not wait for the sound to end.
class AlertSound {
public:
    virtual ~AlertSound() = default;
    virtual void play() = 0;
};
