#pragma once

#include "clsQueue.h"

#include <QDateTime>
#include <QString>

class CallPointDirectory;

// What the pager queue uses of the engine that owns it: the time, the engine's call points, the
// pager unit link, the call sound and the call-point triggers of the macros.
class PagerQueueHost {
public:
    virtual ~PagerQueueHost() = default;

    // Wall time, for the log and the debug lines.
    virtual QDateTime now() const = 0;
    // Elapsed time, for every length of time.
    virtual qint64 elapsedMs() const = 0;
    // The engine's call points and residents as last loaded.
    virtual const CallPointDirectory& callPointDirectory() const = 0;
    virtual void sendToPagerUnit(const QString& capCode, const QString& pageText,
                                 const QString& groupName, const clsQueue::Entry& page) = 0;
    // The call is over: its pages still waiting in the page FIFO are taken out, and logged as
    // never sent for that reason.
    virtual void withdrawPages(qint64 callId, const QString& reason) = 0;
    virtual void playCallSound() = 0;
    // Fires every enabled macro triggered by the call point on a call (0) or a cancel (1).
    virtual void triggerCallPointMacros(qint32 callPointNumber, qint16 activateOn) = 0;
};
