#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

// One call in the pager queue, open or closed a few seconds ago. Its dates are wall time, for
// the tile and the log; its lengths of time (repeats, the watchdog, the running time, the closed
// item's seconds) are counted on the clock's elapsed milliseconds, so a step of the wall clock
// moves nothing. Its repeat schedule is its start and how often it has paged each group.
class clsPagerQueueItem {
public:
    // Unique for the run: the page FIFO knows a call's pages by it.
    qint64 CallId() const { return m_callId; }
    void setCallId(qint64 value) { m_callId = value; }
    qint32 CallPointNumber() const { return m_callPointNumber; }
    void setCallPointNumber(qint32 value) { m_callPointNumber = value; }
    QDateTime DatePageCreated() const { return m_created; }
    // The call's start on both clocks; its repeats are due from there.
    void setCreated(const QDateTime& wall, qint64 elapsedMs) {
        m_created = wall;
        m_createdMs = elapsedMs;
        m_scheduleMs = elapsedMs;
    }
    // A call raised again after a restart: it started earlier, but its groups are paged again
    // from the first page, due from now.
    void setResumed(qint64 nowElapsedMs) {
        m_scheduleMs = nowElapsedMs;
        m_resumed = true;
    }
    bool Resumed() const { return m_resumed; }
    QDateTime DatePageClosed() const { return m_closed; }
    void setClosed(const QDateTime& wall, qint64 elapsedMs) {
        m_closed = wall;
        m_closedMs = elapsedMs;
    }
    bool Closed() const { return m_closedMs.has_value(); }
    qint16 Priority() const { return m_priority; }
    void setPriority(qint16 value) { m_priority = value; }
    QString OverridePagerMessage() const { return m_overrideMessage; }
    void setOverridePagerMessage(const QString& value) { m_overrideMessage = value; }
    qint32 OverridePagerGroupID() const { return m_overrideGroupId; }
    void setOverridePagerGroupID(qint32 value) { m_overrideGroupId = value; }
    qint32 TransactionID() const { return m_transactionId; }
    void setTransactionID(qint32 value) { m_transactionId = value; }
    qint32 NumberOfTimesCallPointWasCalled() const { return m_timesCalled; }
    void setNumberOfTimesCallPointWasCalled(qint32 value) { m_timesCalled = value; }
    void incrementNumberOfTimesCallPointCalled() { ++m_timesCalled; }
    QString SubMessage() const { return m_subMessage; }
    void setSubMessage(const QString& value) { m_subMessage = value; }

    // A custom page carries its own text and goes to one chosen group.
    bool IsCustomPage() const { return !m_overrideMessage.trimmed().isEmpty(); }

    // Elapsed time since the call started, and since it closed (0 while open).
    qint64 AgeMs(qint64 nowElapsedMs) const { return nowElapsedMs - m_createdMs; }
    qint64 ClosedForMs(qint64 nowElapsedMs) const {
        return m_closedMs ? nowElapsedMs - *m_closedMs : 0;
    }
    // The call's length from its start to its close (or to now while open), never negative.
    qint64 DurationSeconds(qint64 nowElapsedMs) const {
        return std::max<qint64>(0, (m_closedMs.value_or(nowElapsedMs) - m_createdMs) / 1000);
    }

    // How many repeats the group's schedule has queued for this call.
    qint32 NumberOfTimesPaged(qint32 groupId) const { return m_pageCounts.value(groupId, 0); }
    void incrementNumberOfTimesPaged(qint32 groupId) { ++m_pageCounts[groupId]; }
    // How many pages of this call were queued for one pager of the group; a repeat skipped for a
    // pager does not count against the group's limit for that pager.
    qint32 PagesTo(qint32 groupId, const QString& capCode) const {
        return m_pagerCounts.value(groupId).value(capCode, 0);
    }
    void countPageTo(qint32 groupId, const QString& capCode) { ++m_pagerCounts[groupId][capCode]; }
    // A restore has put other pagers in place: the call is paged again from its first page, due
    // from now. The pagers it reached still hear of its cancellation.
    void restartPaging(qint64 nowElapsedMs) {
        m_scheduleMs = nowElapsedMs;
        m_pageCounts.clear();
        m_pagerCounts.clear();
    }

    // The pagers a page of this call has really reached, with the group that paged each: only
    // they hear of the cancellation.
    struct PagerReached {
        QString capCode;
        QString groupName;
    };
    const std::vector<PagerReached>& PagersReached() const { return m_reached; }
    void addPagerReached(const QString& capCode, const QString& groupName) {
        if (std::none_of(m_reached.cbegin(), m_reached.cend(),
                         [&](const PagerReached& p) { return p.capCode == capCode; }))
            m_reached.push_back({capCode, groupName});
    }

    // Whole seconds since the last page to the group was due: the k-th page falls due at the
    // schedule's start + (k - 1) * pageInterval, so late ticks do not shift the schedule. Counted
    // in 64 bits, so long schedules cannot overflow.
    qint64 secondsSinceLastPage(qint32 groupId, qint64 pageInterval, qint64 nowElapsedMs) const {
        const qint64 paged = NumberOfTimesPaged(groupId);
        // Seconds as a clock of one-second resolution counts them, so a tick a moment early
        // still finds a page due on its second.
        return nowElapsedMs / 1000 - m_scheduleMs / 1000 - (paged - 1) * pageInterval;
    }

    // How many page commands of this call were queued for pagers, over all its groups: a call
    // that has reached nobody is cried out at the workstation.
    qint32 PagersPaged() const { return m_pagersPaged; }
    void incrementPagersPaged() { ++m_pagersPaged; }

    // A group that waits before it is paged: when its first page of this call was queued (the
    // tick's milliseconds), its repeats due from there; or that its moment came while it could
    // not be paged, so it is not paged for this call at all.
    std::optional<qint64> EscalatedAtMs(qint32 groupId) const {
        const auto found = m_escalatedAtMs.constFind(groupId);
        return found == m_escalatedAtMs.constEnd() ? std::nullopt : std::optional(*found);
    }
    void setEscalatedAtMs(qint32 groupId, qint64 ms) { m_escalatedAtMs.insert(groupId, ms); }
    bool EscalationMissed(qint32 groupId) const { return m_escalationsMissed.contains(groupId); }
    void setEscalationMissed(qint32 groupId) { m_escalationsMissed.insert(groupId); }

private:
    qint64 m_callId = 0;
    qint32 m_callPointNumber = 0;
    QDateTime m_created;
    qint64 m_createdMs = 0;
    qint64 m_scheduleMs = 0;
    bool m_resumed = false;
    QDateTime m_closed;
    std::optional<qint64> m_closedMs;
    qint16 m_priority = 1;
    QString m_overrideMessage;
    qint32 m_overrideGroupId = -1;
    qint32 m_transactionId = 0;
    qint32 m_timesCalled = 1;
    QString m_subMessage;
    QHash<qint32, qint32> m_pageCounts;
    QHash<qint32, QHash<QString, qint32>> m_pagerCounts;
    std::vector<PagerReached> m_reached;
    qint32 m_pagersPaged = 0;
    QHash<qint32, qint64> m_escalatedAtMs;
    QSet<qint32> m_escalationsMissed;
};
