#pragma once

#include <QDateTime>

// Where the engine gets the time: the system's clocks in the program, a manual one in tests.
// Wall time is what people read (tiles, the log's stamps, the reports); NTP, a hand or summer
// time may step it either way. Every length of time (spacing, retries, repeats, the watchdog, a
// call's running time and duration) is measured on the elapsed time, which never steps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds of a monotonic clock from an origin of its own; only differences mean anything.
    virtual qint64 elapsedMs() const = 0;
};
