#pragma once

#include "Clock.h"

// A clock that moves only when the test moves it.
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime& start) : m_now(start) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& value) { m_now = value; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
