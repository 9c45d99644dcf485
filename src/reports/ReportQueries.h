#pragma once

#include "ActivityPeriod.h"
#include "ReportQuery.h"

// The reports' queries over the call log and the call points. Every value is bound.
namespace ReportQueries {

// One row per call in the period, newest first, with FormattedCallStart (dd/MM/yyyy) and
// PagesSent (the pages that left for the pager unit).
ReportQuery activityOverview(const ActivityPeriod& period);
// One row per pager paged for the call (one row with empty pager columns when none was).
ReportQuery activityDetail(qint32 transactionId);
// As activityDetail, for every call of the period.
ReportQuery activityDetailForPeriod(const ActivityPeriod& period);
// The calls of the period for the response times, oldest first, custom pages left out, each with
// Escalated (1 when any of its pages was an escalation).
ReportQuery responseCalls(const ActivityPeriod& period);
// The groups of one call's page rows in the order they were paged; bind the TransID.
ReportQuery pagerGroupsOfCall();
// Every call point's number with its current resident's ID and names.
ReportQuery callPointResidents();
// Every call point with its current resident in numeric order; or only those in no pager group.
ReportQuery callPointList(bool withoutPagerGroup);
// Every call point linked to the group, in name order, once per group it belongs to.
ReportQuery pagerGroupCallPoints(qint32 pagerGroupId);

} // namespace ReportQueries
