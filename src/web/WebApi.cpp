#include "WebApi.h"

#include "WebSnapshot.h"
#include "WebToday.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString taken(const WebSnapshot& snapshot) {
    return snapshot.taken.toString(Qt::ISODate);
}

QJsonObject line(const WebSnapshot::Line& line) {
    return {{"open", line.open}, {"state", line.state}};
}

QJsonValue seconds(const std::optional<qint64>& value) {
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonObject figures(const ResponseFigures& figures) {
    const std::optional<double> share = figures.overTargetShare();
    return {{"calls", figures.calls},
            {"open", figures.open},
            {"escalated", figures.escalated},
            {"medianSeconds", seconds(figures.median)},
            {"percentile90Seconds", seconds(figures.percentile90)},
            {"longestSeconds", seconds(figures.longest)},
            {"overTarget", figures.overTarget},
            {"overTargetShare", share ? QJsonValue(*share) : QJsonValue(QJsonValue::Null)}};
}

QJsonObject period(const ResponseTimeFigures& period) {
    QJsonArray hours;
    for (size_t hour = 0; hour < period.byHour.size(); ++hour) {
        QJsonObject bucket = figures(period.byHour[hour]);
        bucket.insert("hour", int(hour));
        hours.append(bucket);
    }
    QJsonArray over;
    for (const ResponseCall& call : period.overTarget)
        over.append(QJsonObject{{"start", QDateTime(call.date, call.time).toString(Qt::ISODate)},
                                {"callPoint", call.callPointCode},
                                {"callPointName", call.callPoint},
                                {"resident", call.resident},
                                {"seconds", seconds(call.seconds)},
                                {"groups", QJsonArray::fromStringList(call.groups)},
                                {"escalated", call.escalated}});
    QJsonObject object = figures(period.summary);
    object.insert("from", period.from.toString(Qt::ISODate));
    object.insert("to", period.to.toString(Qt::ISODate));
    object.insert("byHour", hours);
    object.insert("overTargetCalls", over);
    return object;
}

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray metric(const char* name, const char* help, const char* type, double value) {
    return QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n' +
           name + ' ' + QByteArray::number(value, 'g', 15) + '\n';
}

} // namespace

namespace WebApi {

QByteArray calls(const WebSnapshot& snapshot) {
    QJsonArray calls;
    for (const WebSnapshot::Call& call : snapshot.calls)
        calls.append(QJsonObject{{"callPoint", call.callPointNumber},
                                 {"message", call.message},
                                 {"groups", call.subMessage},
                                 {"lastPaged", call.lastPaged},
                                 {"runningTime", call.runningTime},
                                 {"closed", call.closed}});
    const AlarmBanner& alarm = snapshot.alarm;
    const QJsonObject banner{{"raised", alarm.raised},
                             {"text", alarm.text},
                             {"reason", alarm.reason},
                             {"since", alarm.since.isValid()
                                           ? QJsonValue(alarm.since.toString(Qt::ISODate))
                                           : QJsonValue(QJsonValue::Null)},
                             {"acknowledged", alarm.acknowledged}};
    return json({{"taken", taken(snapshot)}, {"calls", calls}, {"alarm", banner}});
}

QByteArray lines(const WebSnapshot& snapshot) {
    return json({{"taken", taken(snapshot)},
                 {"dsdLine", line(snapshot.dsdLine)},
                 {"pagerLine", line(snapshot.pagerLine)},
                 {"callLog", QJsonObject{{"written", snapshot.callLogWritten},
                                         {"state", snapshot.callLogState}}}});
}

QByteArray metrics(const WebSnapshot& snapshot) {
    QByteArray text;
    text += "# HELP velmora_line_up 1 while the serial line is open.\n"
            "# TYPE velmora_line_up gauge\n";
    text += "velmora_line_up{line=\"dsd\"} " + QByteArray(snapshot.dsdLine.open ? "1" : "0") + '\n';
    text +=
        "velmora_line_up{line=\"pager\"} " + QByteArray(snapshot.pagerLine.open ? "1" : "0") + '\n';
    text += metric("velmora_active_calls", "Calls open now.", "gauge", snapshot.activeCalls());
    text += metric("velmora_pages_sent_total", "Pages written to the pager unit since the start.",
                   "counter", double(snapshot.pagesSent));
    text += metric("velmora_pages_not_sent_total",
                   "Pages that never left: dropped or withdrawn, since the start.", "counter",
                   double(snapshot.pagesNotSent));
    text += metric("velmora_call_log_written", "1 while the call log is being written.", "gauge",
                   snapshot.callLogWritten ? 1 : 0);
    text += metric("velmora_alarm_raised", "1 while a call can reach nobody.", "gauge",
                   snapshot.alarm.raised ? 1 : 0);
    if (snapshot.secondsSinceLastCode >= 0)
        text += metric("velmora_seconds_since_last_code",
                       "Seconds since the last code on the incoming line.", "gauge",
                       double(snapshot.secondsSinceLastCode));
    return text;
}

QByteArray today(const WebToday::Figures& today) {
    if (!today.error.isEmpty())
        return json({{"error", today.error}});
    QJsonObject week = period(today.sevenDays);
    QJsonArray days;
    for (const auto& [date, dayFigures] : today.days()) {
        QJsonObject day = figures(dayFigures);
        day.insert("date", date.toString(Qt::ISODate));
        days.append(day);
    }
    week.insert("byDay", days);
    return json({{"taken", today.today.to.toString(Qt::ISODate)},
                 {"targetSeconds", double(today.today.targetSeconds)},
                 {"today", period(today.today)},
                 {"sevenDays", week}});
}

} // namespace WebApi
