#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

class QWidget;

// The reports other windows open: each runs its query and shows the result in a preview window.
namespace ReportLauncher {
// The call-point list report (rptListCallPoints) in a preview window.
void showCallPointList(const QSqlDatabase& db, bool withoutPagerGroup, QWidget* parent);
// The group's call points report (rptPagerGroupCallPoints) in a preview window.
void showPagerGroupCallPoints(const QSqlDatabase& db, qint32 pagerGroupId, QWidget* parent);
} // namespace ReportLauncher
