#include "ResponseCallsReader.h"

#include "CallLength.h"
#include "DatabaseError.h"
#include "FormatString.h"
#include "RememberedValues.h"
#include "ReportQueries.h"
#include "clsSettings.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int CallsBetweenQuestions = 512;

QSqlQuery run(const QSqlDatabase& db, const ReportQuery& query) {
    QSqlQuery sql(db);
    sql.setForwardOnly(true);
    if (!sql.prepare(query.sql))
        throw DatabaseError("The response times could not be read: " + sql.lastError().text());
    for (const QVariant& value : query.params)
        sql.addBindValue(value);
    if (!sql.exec())
        throw DatabaseError("The response times could not be read: " + sql.lastError().text());
    return sql;
}

struct Resident {
    qint32 id = 0;
    QString name;
};

// Each call point's resident by its number (0130 and 130 are the same call point).
QHash<int, Resident> residentsByNumber(const QSqlDatabase& db) {
    const bool surnameFirst =
        RememberedValues::getValue("Remember", "ResidentSortRule", "1") == "1";
    QHash<int, Resident> residents;
    QSqlQuery sql = run(db, ReportQueries::callPointResidents());
    while (sql.next()) {
        const qint32 id = sql.value(1).toInt();
        if (id == 0)
            continue;
        const QString first = sql.value(2).toString().trimmed();
        const QString surname = sql.value(3).toString().trimmed();
        const QString name = surnameFirst ? FormatString("{0}, {1}", {surname, first})
                                          : FormatString("{0} {1}", {first, surname});
        residents.insert(sql.value(0).toString().trimmed().toInt(), {id, name});
    }
    sql.finish();
    return residents;
}

} // namespace

qint64 ResponseCallsReader::targetSeconds(const QSqlDatabase& db) {
    clsSettings settings;
    settings.Init(db);
    settings.Load();
    const qint32 minutes =
        settings.Count() > 0 ? settings.SelectedItem().ResponseTargetMinutes() : 5;
    return static_cast<qint64>(minutes) * 60;
}

std::optional<std::vector<ResponseCall>>
ResponseCallsReader::read(const QSqlDatabase& db, const ActivityPeriod& period,
                          qint64 targetSeconds, const std::function<bool()>& keepGoing) {
    const QHash<int, Resident> residents = residentsByNumber(db);
    ActivityPeriod window = period;
    window.from = ResponseTimes::readFrom(period.from, period.to);

    const CallLength lengths;
    std::vector<ResponseCall> calls;
    std::vector<std::pair<size_t, qint32>> overTarget;
    // Names repeat on every call of a call point: one shared copy each.
    QHash<QString, QString> names;
    QSqlQuery sql = run(db, ReportQueries::responseCalls(window));
    while (sql.next()) {
        ResponseCall call;
        const QVariant start = sql.value(3);
        const auto started = CallLength::wallClock(start);
        if (!started)
            continue;
        call.date = started->first;
        call.time = started->second;
        call.seconds = lengths.seconds(start, sql.value(4), sql.value(5));
        const QString code = sql.value(1).toString();
        auto known = names.constFind(code);
        if (known == names.constEnd())
            known = names.insert(code, sql.value(2).toString().trimmed());
        call.callPointCode = known.key();
        call.callPoint = known.value();
        const auto resident = residents.constFind(code.toInt());
        if (resident != residents.constEnd()) {
            call.residentId = resident->id;
            call.resident = resident->name;
        }
        call.escalated = sql.value(6).toInt() != 0;
        const bool inPeriod = std::make_pair(call.date, call.time) >=
                              std::make_pair(period.from.date(), period.from.time());
        if (inPeriod && call.seconds && *call.seconds > targetSeconds)
            overTarget.emplace_back(calls.size(), sql.value(0).toInt());
        calls.push_back(std::move(call));
        if (keepGoing && calls.size() % CallsBetweenQuestions == 0 && !keepGoing()) {
            sql.finish();
            return std::nullopt;
        }
    }
    if (sql.lastError().isValid())
        throw DatabaseError("The response times could not be read: " + sql.lastError().text());
    sql.finish();

    QSqlQuery groups(db);
    groups.setForwardOnly(true);
    if (!groups.prepare(ReportQueries::pagerGroupsOfCall().sql))
        throw DatabaseError("The response times could not be read: " + groups.lastError().text());
    for (const auto& [index, transId] : overTarget) {
        groups.bindValue(0, transId);
        if (!groups.exec())
            throw DatabaseError("The response times could not be read: " +
                                groups.lastError().text());
        QStringList& paged = calls[index].groups;
        while (groups.next()) {
            const QString group = groups.value(0).toString().trimmed();
            if (!group.isEmpty() && !paged.contains(group))
                paged << group;
        }
        groups.finish();
    }
    return calls;
}
