#pragma once

#include "Clock.h"

#include <QElapsedTimer>

// The workstation's local time, and its monotonic clock for lengths of time.
class SystemClock : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    QDateTime now() const override;
    qint64 elapsedMs() const override;

private:
    QElapsedTimer m_elapsed;
};
