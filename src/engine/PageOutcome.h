#pragma once

#include "clsQueue.h"

#include <QDateTime>
#include <QString>

// Hears what became of each page command: it left the program for the pager unit, or it never
// will (withdrawn, dropped, refused), with the reason the log keeps.
class PageOutcome {
public:
    virtual ~PageOutcome() = default;
    virtual void pageLeft(const clsQueue::Entry& page, const QDateTime& left) = 0;
    virtual void pageNotSent(const clsQueue::Entry& page, const QString& reason) = 0;
};
