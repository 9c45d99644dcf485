#pragma once

#include "AlarmBanner.h"

#include <QDateTime>
#include <QString>

#include <vector>

class PagingEngine;

// What the browser pages show of the engine at one moment, copied out of it so that a page is
// made without touching the engine's objects.
struct WebSnapshot {
    struct Call {
        QString callPointNumber;
        QString message;
        QString subMessage;
        QString lastPaged;
        QString runningTime;
        bool closed = false;
    };
    struct Line {
        bool open = false;
        QString state;
    };

    QDateTime taken;
    std::vector<Call> calls;
    Line dsdLine;
    Line pagerLine;
    bool callLogWritten = true;
    QString callLogState;
    quint64 pagesSent = 0;
    quint64 pagesNotSent = 0;
    // -1 while no code has come since the start.
    qint64 secondsSinceLastCode = -1;
    // "Nobody can be reached", as the main window's banner says it.
    AlarmBanner alarm;

    int activeCalls() const;

    // The tiles on show, in screen order, and the states of the lines and the log.
    static WebSnapshot take(const PagingEngine& engine);
};
