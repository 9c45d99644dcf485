#include "ReportFormat.h"

#include "CallLength.h"
#include "ReportData.h"

#include <QLocale>

namespace {

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

struct Moment {
    QDate date;
    QTime time;
};

Moment moment(const QVariant& stored) {
    const auto clock = CallLength::wallClock(stored);
    return clock ? Moment{clock->first, clock->second} : Moment{};
}

// "hh:mm:ss AP": a 12-hour clock.
QString clockTime(const QTime& time) {
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::asprintf("%02d:%02d:%02d %s", hour, time.minute(), time.second(),
                             time.hour() < 12 ? "AM" : "PM");
}

// "ddd dd/MMM/yyyy".
QString shortDate(const QDate& date) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::asprintf("%s %02d/%s/%04d", days[date.dayOfWeek() - 1], date.day(),
                             months[date.month() - 1], date.year());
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
    const Moment start = moment(call.value("CallStart"));
    if (!start.date.isValid())
        return {};
    Moment end = moment(call.value("CallEnd"));
    if (!end.date.isValid())
        end = start;
    if (start.date == end.date)
        return clockTime(start.time) + " - " + clockTime(end.time);
    return clockTime(start.time) + " - " + shortDate(end.date) + " " + clockTime(end.time);
}

QString callLength(const ReportRecord& call, const CallLength& lengths) {
    return CallLength::minutesSeconds(lengths.seconds(
        call.value("CallStart"), call.value("CallEnd"), call.value("DurationSeconds")));
}

QString pageSent(const ReportRecord& page) {
    const QVariant state = page.value("PageState");
    if (state.isNull()) {
        if (page.value("DateTimePageSent").isNull())
            return {};
    } else if (state.toInt() == 0) {
        return "Waiting";
    } else if (state.toInt() == 2) {
        const QString reason = page.text("PageNotSentReason").trimmed();
        return reason.isEmpty() ? "Not sent" : "Not sent: " + reason;
    }
    const Moment sent =
        moment(state.isNull() ? page.value("DateTimePageSent") : page.value("DateTimePageLeft"));
    if (!sent.date.isValid())
        return {};
    if (sent.date == moment(page.value("CallStart")).date)
        return clockTime(sent.time);
    return shortDate(sent.date) + " " + clockTime(sent.time);
}

} // namespace ReportFormat
