#include "clsPagerGroup.h"

#include "DatabaseError.h"
#include "DbValue.h"

namespace {
QTime toTheSecond(const QTime& time) {
    return QTime(time.hour(), time.minute(), time.second());
}
} // namespace

qint32 clsPagerGroup::ID() const {
    return Value("ID").toInt();
}
void clsPagerGroup::setID(qint32 value) {
    SetLongFieldValue("ID", value);
}

QString clsPagerGroup::Name() const {
    return GetFieldValue("Name", "").toString();
}
void clsPagerGroup::setName(const QString& value) {
    SetFieldValue("Name", value);
}

qint32 clsPagerGroup::PageInterval() const {
    return GetFieldValue("PageInterval", 60).toInt();
}
void clsPagerGroup::setPageInterval(qint32 value) {
    SetLongFieldValue("PageInterval", value);
}

qint32 clsPagerGroup::MaximumRepageNumber() const {
    return GetFieldValue("MaximumRepageNumber", 3).toInt();
}
void clsPagerGroup::setMaximumRepageNumber(qint32 value) {
    SetLongFieldValue("MaximumRepageNumber", value);
}

bool clsPagerGroup::Enabled() const {
    return DbValue::toBool(GetFieldValue("Enabled", 0));
}
void clsPagerGroup::setEnabled(bool value) {
    SetFieldValue("Enabled", DbValue::fromBool(value));
}

bool clsPagerGroup::FollowsSchedule() const {
    const QVariant v = Value("IsScheduled");
    if (v.isNull())
        throw DatabaseError("Invalid use of Null: the pager group " + Name() +
                            " has no schedule setting.");
    return DbValue::toBool(v);
}
void clsPagerGroup::setFollowsSchedule(bool value) {
    recordSet().setValue("IsScheduled", DbValue::fromBool(value));
}

QTime clsPagerGroup::ScheduledStartTime() const {
    const QTime time = DbValue::toTime(Value("ScheduleStartTime"));
    return time.isValid() ? toTheSecond(time) : QTime(0, 0);
}
void clsPagerGroup::setScheduledStartTime(const QTime& value) {
    recordSet().setValue("ScheduleStartTime", DbValue::fromTime(value));
}

QTime clsPagerGroup::ScheduledEndTime() const {
    const QVariant v = Value("ScheduleEndTime");
    if (v.isNull())
        return QTime(0, 0);
    const QTime time = toTheSecond(DbValue::toTime(v));
    return time == QTime(0, 0) ? QTime(23, 59, 59) : time;
}
void clsPagerGroup::setScheduledEndTime(const QTime& value) {
    recordSet().setValue("ScheduleEndTime", DbValue::fromTime(value));
}

bool clsPagerGroup::Active() const {
    return Active(QTime::currentTime());
}

bool clsPagerGroup::Active(const QTime& timeOfDay) const {
    if (!Enabled())
        return false;
    if (!FollowsSchedule())
        return true;
    const QTime t = toTheSecond(timeOfDay);
    const QTime start = ScheduledStartTime();
    const QTime end = ScheduledEndTime();
    if (start > end)
        return !(t > end && t < start);
    return t >= start && t <= end;
}

qint32 clsPagerGroup::EscalateAfterMinutes() const {
    return GetFieldValue("EscalateAfterMinutes", 0).toInt();
}
void clsPagerGroup::setEscalateAfterMinutes(qint32 value) {
    SetLongFieldValue("EscalateAfterMinutes", value);
}
