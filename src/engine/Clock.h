#pragma once

#include <QDateTime>

// Where the engine gets the time: the system's clock in the program, a manual one in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
