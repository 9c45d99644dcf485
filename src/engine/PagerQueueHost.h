#pragma once

#include "clsQueue.h"

#include <QDateTime>
#include <QString>

class CallPointDirectory;
class clsPagerGroups;
class clsPagers;

// What the pager queue uses of the engine that owns it: the time, the engine's collections, the
// pager unit link, the call sound and the call-point triggers of the macros.
class PagerQueueHost {
public:
    virtual ~PagerQueueHost() = default;

    virtual QDateTime now() const = 0;
    // The engine's call points and residents as last loaded.
    virtual const CallPointDirectory& callPointDirectory() const = 0;
    // The enabled groups and pagers as the tick last loaded them.
    virtual clsPagerGroups& pagerGroups() = 0;
    virtual clsPagers& pagers() = 0;
    virtual void sendToPagerUnit(const QString& capCode, const QString& pageText,
                                 const QString& groupName, clsQueue::Kind kind) = 0;
    // The call is over: its pages still waiting in the page FIFO are taken out.
    virtual void withdrawPages(qint64 callId) = 0;
    virtual void playCallSound() = 0;
    // Fires every enabled macro triggered by the call point on a call (0) or a cancel (1).
    virtual void triggerCallPointMacros(qint32 callPointNumber, qint16 activateOn) = 0;
};
