#include "SystemClock.h"

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 SystemClock::elapsedMs() const {
    return m_elapsed.elapsed();
}
