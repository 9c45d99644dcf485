#pragma once

#include "ActivityPeriod.h"

#include <QSqlDatabase>
#include <QtGlobal>

class QWidget;

// The reports other windows open: each runs its query and shows the result in a preview window.
namespace ReportLauncher {
// The call-point list report (rptListCallPoints) in a preview window.
void showCallPointList(const QSqlDatabase& db, bool withoutPagerGroup, QWidget* parent);
// The group's call points report (rptPagerGroupCallPoints) in a preview window.
void showPagerGroupCallPoints(const QSqlDatabase& db, qint32 pagerGroupId, QWidget* parent);
// The activity overview (rptActivityOverview) of the period; a click on a call opens its detail.
void showActivityOverview(const QSqlDatabase& db, const ActivityPeriod& period, QWidget* parent);
// The response times (rptResponseTimes) of the period, against the home's target.
void showResponseTimes(const QSqlDatabase& db, const ActivityPeriod& period, QWidget* parent);
// One call's detail (rptActivityDetail).
void showActivityDetail(const QSqlDatabase& db, qint32 transactionId, QWidget* parent);
} // namespace ReportLauncher
