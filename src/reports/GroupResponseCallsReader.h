#pragma once

#include "ActivityPeriod.h"
#include "ResponseTimes.h"

#include <QSqlDatabase>

#include <vector>

// Reads one home's calls from the care group's central database into the plain calls the
// response-times figures are worked out from, as the home's own reader does from its file: every
// call of the period and of the days before it that the residents-calling-more rule compares, by
// the home's own clock, at the period's call points; custom pages are left out. The residents are
// as the home shares them (names or initials); the pager groups are read for the calls over the
// target only.
class GroupResponseCallsReader {
public:
    // The home of that name. Throws DatabaseError when the group has no home of that name, or
    // more than one, or the central database cannot be read.
    GroupResponseCallsReader(const QSqlDatabase& central, const QString& homeName);

    // The home's own response target.
    qint64 targetSeconds() const noexcept { return m_targetSeconds; }

    // period: times by the home's clock. Throws DatabaseError.
    std::vector<ResponseCall> read(const ActivityPeriod& period) const;

private:
    QSqlDatabase m_central;
    QString m_homeId;
    QString m_timeZone;
    qint64 m_targetSeconds = 0;
};
