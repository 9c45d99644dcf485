#pragma once

#include "Clock.h"

// A clock that moves only when the test moves it. advance() lets time pass (wall and elapsed
// time together); set() and stepWall() only step the wall clock, as NTP or a hand would.
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime& start) : m_now(start) {}
    QDateTime now() const override { return m_now; }
    qint64 elapsedMs() const override { return m_elapsedMs; }
    void set(const QDateTime& value) { m_now = value; }
    void stepWall(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void advance(qint64 seconds) { advanceMs(seconds * 1000); }
    void advanceMs(qint64 milliseconds) {
        m_now = m_now.addMSecs(milliseconds);
        m_elapsedMs += milliseconds;
    }

private:
    QDateTime m_now;
    qint64 m_elapsedMs = 0;
};
