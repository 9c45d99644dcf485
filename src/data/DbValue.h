#pragma once

#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <optional>
#include <utility>

// How values are kept in the database file: booleans as 0/1, date-times as local ISO text
// "yyyy-MM-dd HH:mm:ss", times of day as "HH:mm:ss".
namespace DbValue {

QVariant fromDateTime(const QDateTime& value);
QVariant fromTime(const QTime& value);
QVariant fromBool(bool value);

// A stored date-time; an invalid QDateTime when the value is null or not a date-time.
QDateTime toDateTime(const QVariant& value);
// A stored date-time as the clock read it, without the local zone's rules; none when it is null
// or unreadable.
std::optional<std::pair<QDate, QTime>> toWallClock(const QVariant& value);
// The time-of-day part of a stored time, which may carry a date part; invalid when unreadable.
QTime toTime(const QVariant& value);
bool toBool(const QVariant& value);

} // namespace DbValue
