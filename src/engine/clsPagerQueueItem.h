#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// One call in the pager queue, open or closed a few seconds ago. Its repeat schedule is its
// creation time and how often it has paged each group; a null DatePageClosed means open.
class clsPagerQueueItem {
public:
    // Unique for the run: the page FIFO knows a call's pages by it.
    qint64 CallId() const { return m_callId; }
    void setCallId(qint64 value) { m_callId = value; }
    qint32 CallPointNumber() const { return m_callPointNumber; }
    void setCallPointNumber(qint32 value) { m_callPointNumber = value; }
    QDateTime DatePageCreated() const { return m_created; }
    void setDatePageCreated(const QDateTime& value) {
        m_created = value;
        m_createdMs = value.toMSecsSinceEpoch();
    }
    QDateTime DatePageClosed() const { return m_closed; }
    void setDatePageClosed(const QDateTime& value) { m_closed = value; }
    bool Closed(const QDateTime& now) const { return m_closed.isValid() && m_closed <= now; }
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

    qint32 NumberOfTimesPaged(qint32 groupId) const { return m_pageCounts.value(groupId, 0); }
    void incrementNumberOfTimesPaged(qint32 groupId) { ++m_pageCounts[groupId]; }

    // Whole seconds of the clock since the last page to the group was due: the k-th page falls
    // due at DatePageCreated + (k - 1) * pageInterval, so late ticks do not shift the schedule.
    // Counted in 64 bits, so long schedules cannot overflow.
    qint64 secondsSinceLastPage(qint32 groupId, qint64 pageInterval, const QDateTime& now) const {
        return secondsSinceLastPage(groupId, pageInterval, now.toMSecsSinceEpoch());
    }
    // The same on the epoch milliseconds of now, which the tick reads once for all its calls:
    // date arithmetic in local time costs more than the whole rest of the paging decision.
    qint64 secondsSinceLastPage(qint32 groupId, qint64 pageInterval, qint64 nowMs) const {
        const qint64 paged = NumberOfTimesPaged(groupId);
        // Seconds passed on the clock's face, as a clock of one-second resolution counts them:
        // 10:00:00.900 to 10:00:01.100 is one second.
        return nowMs / 1000 - m_createdMs / 1000 - (paged - 1) * pageInterval;
    }

private:
    qint64 m_callId = 0;
    qint32 m_callPointNumber = 0;
    QDateTime m_created;
    qint64 m_createdMs = 0;
    QDateTime m_closed;
    qint16 m_priority = 1;
    QString m_overrideMessage;
    qint32 m_overrideGroupId = -1;
    qint32 m_transactionId = 0;
    qint32 m_timesCalled = 1;
    QString m_subMessage;
    QHash<qint32, qint32> m_pageCounts;
};
