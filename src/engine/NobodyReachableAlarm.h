#pragma once

#include "AlarmBanner.h"
#include "DebugSink.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class AlertSound;
class CallPointDirectory;
class clsPagerGroups;
class clsPagerQueue;

// Silence must not look like health. A call that has reached no pager (its groups all disabled,
// out of schedule or without enabled pagers, or none linked at all), or any call while the pager
// line is down, raises the banner and an alarm sound every few seconds until someone
// acknowledges it or the cause is gone. Raise, acknowledgement and end are debug lines.
class NobodyReachableAlarm {
public:
    // A call must have reached nobody this long before the banner goes up, so that a call is
    // not cried out in the second between its arrival and its first page.
    static constexpr qint64 RaiseAfterMs = 3000;
    static constexpr qint64 RepeatSoundMs = 10000;

    // One open call as the alarm sees it.
    struct Call {
        qint64 callId = 0;
        // The call point's name, or "Call point 130" when it has none.
        QString name;
        qint32 pagersPaged = 0;
        // Linked to at least one pager group, in use or not.
        bool hasPagerGroup = false;
    };
    // The pager line as the engine's watch on it reports it.
    struct PagerLine {
        bool open = true;
        QDateTime downSince;
    };

    NobodyReachableAlarm(AlertSound& sound, DebugSink debug);

    // The open calls of the queue, oldest first, without the pages typed by staff: those are not
    // calls, and whoever typed one is at the workstation already.
    static QList<Call> openCalls(const clsPagerQueue& queue, const CallPointDirectory& callPoints,
                                 const clsPagerGroups& groups);

    // Once a tick, after the paging; elapsedMs from the monotonic clock. True when the banner
    // changed.
    bool update(const QList<Call>& calls, const PagerLine& pagerLine, const QDateTime& now,
                qint64 elapsedMs);
    // A click on the banner. True when the banner changed.
    bool acknowledge();

    const AlarmBanner& banner() const { return m_banner; }

private:
    struct Cause {
        qint64 callId;
        QString reason;
        bool operator==(const Cause&) const = default;
    };
    friend size_t qHash(const Cause& cause, size_t seed) {
        return qHashMulti(seed, cause.callId, cause.reason);
    }

    static QString reasonFor(const Call& call, const PagerLine& pagerLine);
    void debugLine(const QString& text) const;

    AlertSound& m_sound;
    DebugSink m_debug;
    AlarmBanner m_banner;
    // Since when (elapsed) each call has reached nobody.
    QHash<qint64, qint64> m_unreachableSince;
    // What the banner stands for; a cause not among them raises it afresh.
    QSet<Cause> m_causes;
    qint64 m_lastSoundMs = 0;
};
