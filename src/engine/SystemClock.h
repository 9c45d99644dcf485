#pragma once

#include "Clock.h"

// The workstation's local time.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
};
