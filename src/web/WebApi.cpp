#include "WebApi.h"

#include "WebSnapshot.h"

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

} // namespace WebApi
