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

} // namespace GroupReportQueries
