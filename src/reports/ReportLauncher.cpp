#include "ReportLauncher.h"

namespace ReportLauncher {

void showCallPointList(const QSqlDatabase&, bool, QWidget*) {}

void showPagerGroupCallPoints(const QSqlDatabase&, qint32, QWidget*) {}

} // namespace ReportLauncher
