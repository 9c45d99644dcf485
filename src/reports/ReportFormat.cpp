#include "ReportFormat.h"

#include "DbValue.h"
#include "ReportData.h"

#include <QLocale>

namespace {

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

QString clockTime(const QDateTime& time) {
    return english().toString(time, "hh:mm:ss AP");
}

} // namespace

namespace ReportFormat {

QString pageNumber(int page) {
    return english().toString(page);
}

QString printed(const QDateTime& now) {
    return english().toString(now, "dd MMM yyyy") + " | " + english().toString(now, "HH:mm:ss");
}

QString dayHeading(const QString& formattedCallStart) {
    const QDate day = QDate::fromString(formattedCallStart, "dd/MM/yyyy");
    return day.isValid() ? english().toString(day, "dddd, d MMMM yyyy") : formattedCallStart;
}

QString callPoint(const ReportRecord& call) {
    return call.text("CallPointCode") + " - " + call.text("CallPoint").trimmed();
}

QString callTimes(const ReportRecord& call) {
    const QDateTime start = DbValue::toDateTime(call.value("CallStart"));
    QDateTime end = DbValue::toDateTime(call.value("CallEnd"));
    if (!end.isValid())
        end = start;
    if (start.date() == end.date())
        return clockTime(start) + " - " + clockTime(end);
    return clockTime(start) + " - " + english().toString(end, "ddd dd/MMM/yyyy ") + clockTime(end);
}

} // namespace ReportFormat
