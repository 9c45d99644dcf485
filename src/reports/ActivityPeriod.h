#pragma once

#include <QDateTime>
#include <QStringList>

// The calls an activity report covers: those starting from `from` up to and including `to`, to
// the second, at the listed four-digit call-point codes (all call points when the list is empty).
struct ActivityPeriod {
    QDateTime from;
    QDateTime to;
    QStringList callPointCodes;
};
