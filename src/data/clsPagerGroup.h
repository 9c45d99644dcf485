#pragma once

#include "RowBase.h"

#include <QTime>

// One pager group: its repeat rules and its optional daily schedule.
class clsPagerGroup : public RowBase {
public:
    qint32 ID() const;
    void setID(qint32 value);
    QString Name() const;
    void setName(const QString& value);
    qint32 PageInterval() const; // seconds; null reads as 60
    void setPageInterval(qint32 value);
    qint32 MaximumRepageNumber() const; // null reads as 3
    void setMaximumRepageNumber(qint32 value);
    bool Enabled() const;
    void setEnabled(bool value);
    // A null value cannot be read: error.
    bool FollowsSchedule() const;
    void setFollowsSchedule(bool value);
    // Only the time of day counts; null reads as 00:00:00.
    QTime ScheduledStartTime() const;
    void setScheduledStartTime(const QTime& value);
    // A stored 00:00:00 reads as 23:59:59, so a window ending at midnight covers its last second.
    QTime ScheduledEndTime() const;
    void setScheduledEndTime(const QTime& value);

    // Whether the group may be paged now, or at the given time of day: enabled, and inside its
    // window (to the second, both ends included, over midnight when the start is after the end).
    bool Active() const;
    bool Active(const QTime& timeOfDay) const;

    // Whole minutes a call must have been open before this group is paged for it; 0 (and null)
    // pages at once. Four hours at most: a longer wait is no escalation a home could rely on.
    static constexpr qint32 MaximumEscalateAfterMinutes = 240;
    qint32 EscalateAfterMinutes() const;
    void setEscalateAfterMinutes(qint32 value);
};
