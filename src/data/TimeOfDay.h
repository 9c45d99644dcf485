#pragma once

#include <QString>
#include <QTime>

// A typed time of day such as "08:30", "8:30 PM" or "23:59:59": one or two hour digits, minutes,
// optional seconds and an optional AM/PM marker in any case (the hour alone is enough with a
// marker). Anything that carries a date, or is not a time at all, gives an invalid QTime.
QTime ParseTimeOfDay(const QString& text);

// True when the text is a plain time of day; the schedule and volume time fields accept only that.
bool IsTimeOfDay(const QString& text);
