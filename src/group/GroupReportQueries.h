#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

// The group reports' queries on the central database.
namespace GroupReportQueries {

// Every home side by side for the calls that started from `from` to `to` (both inclusive):
// calls, still open, nearest-rank median and 90th percentile of the time to cancel, over the
// home's own target, escalated; the largest 90th percentile of all for the chart's scale. Custom
// pages are not calls and are left out. homes: the homes' names; empty for every home.
//
// PostgreSQL's percentile_disc(p) is the first time whose cumulative share reaches p, which is
// the nearest-rank rule: the time at rank ceil(p * n) of the n sorted times.
QString responseSql();
QVariantList responseParams(const QDateTime& from, const QDateTime& to, const QStringList& homes);

// One home's response-times report. The home of a name (one bound value): its ID as text, its
// target in minutes and its zone.
QString homeSql();
// The home's call points with a resident (the home's ID bound): number, the resident's ID in the
// home and the resident as the home shares them.
QString callPointResidentsSql();
// The home's calls that started from `from` to `to` (both inclusive) by the home's clock in
// `zone`, oldest first, at the listed call-point codes (all when empty); custom pages left out.
// Columns: trans_id, call_point_code, call_point, the start by the home's clock as
// "yyyy-MM-dd HH:mm:ss", response_seconds, escalated.
QString homeCallsSql();
QVariantList homeCallsParams(const QString& homeId, const QString& zone, const QDateTime& from,
                             const QDateTime& to, const QStringList& callPointCodes);
// The pager groups paged for some of the home's calls, in the order they were paged: trans_id,
// pager_group.
QString pagerGroupsSql();
QVariantList pagerGroupsParams(const QString& homeId, const QList<qint64>& transIds);

} // namespace GroupReportQueries
