#pragma once

#include <QString>
#include <QTime>

// A time of day as the workstation shows times by default (its long time format, seconds
// included), without the zone that some long formats carry: a time of day has none.
QString DefaultTimeText(const QTime& time);
