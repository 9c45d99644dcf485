#pragma once

#include "ActivityPeriod.h"
#include "ResponseTimes.h"

#include <QSqlDatabase>

#include <functional>
#include <optional>

// Reads the home's own call log into the plain calls the response-times figures are worked out
// from: every call of the period and of the days before it that the residents-calling-more rule
// compares, at the period's call points. Custom pages are not calls and are left out.
class ResponseCallsReader {
public:
    // The settings row's response target in seconds; 5 minutes when there is no row.
    static qint64 targetSeconds(const QSqlDatabase& db);

    // The pager groups are read for the calls over the target only, the one place they are
    // shown. keepGoing is asked every few hundred calls; answering false stops the reading and
    // nothing is returned. A failing query throws DatabaseError.
    static std::optional<std::vector<ResponseCall>>
    read(const QSqlDatabase& db, const ActivityPeriod& period, qint64 targetSeconds,
         const std::function<bool()>& keepGoing = {});
};
