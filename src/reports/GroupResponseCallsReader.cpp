#include "GroupResponseCallsReader.h"

#include "CallLength.h"
#include "CentralConnection.h"
#include "DatabaseError.h"
#include "DbValue.h"

#include <QHash>
#include <QSqlQuery>
#include <QTimeZone>

namespace {

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError("The group's response times could not be read: " +
                            CentralConnection::message(query.lastError()));
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError("The group's response times could not be read: " +
                            CentralConnection::message(query.lastError()));
    return query;
}

struct Resident {
    qint32 id = 0;
    QString name;
};

} // namespace

GroupResponseCallsReader::GroupResponseCallsReader(const QSqlDatabase& central,
                                                   const QString& homeName)
    : m_central(central) {
    QSqlQuery home = run(central,
                         "SELECT home_id::text, response_target_minutes, time_zone FROM homes "
                         "WHERE home_name = ?",
                         {homeName.trimmed()});
    if (!home.next())
        throw DatabaseError("The group has no home called " + homeName.trimmed() + ".");
    m_homeId = home.value(0).toString();
    m_targetSeconds = home.value(1).toLongLong() * 60;
    // A home copied by an older program told no zone: the clock of this machine is the best
    // guess.
    m_timeZone = home.value(2).isNull() ? QString::fromUtf8(QTimeZone::systemTimeZoneId())
                                        : home.value(2).toString();
    if (home.next())
        throw DatabaseError("The group has more than one home called " + homeName.trimmed() + ".");
}

std::vector<ResponseCall> GroupResponseCallsReader::read(const ActivityPeriod& period) const {
    // Each call point's resident by its number (0130 and 130 are the same call point).
    QHash<int, Resident> residents;
    QSqlQuery points = run(m_central,
                           "SELECT number, resident_id, resident FROM call_points "
                           "WHERE home_id = ? AND resident_id <> 0",
                           {m_homeId});
    while (points.next())
        residents.insert(points.value(0).toString().trimmed().toInt(),
                         {points.value(1).toInt(), points.value(2).toString()});

    // The instants are narrowed to a day either side of the wall-clock times, which every zone's
    // offset lies within, so the home's index serves the range; the home's clock decides.
    const QString readFrom =
        DbValue::fromDateTime(ResponseTimes::readFrom(period.from, period.to)).toString();
    const QString to = DbValue::fromDateTime(period.to).toString();
    const QString codes = period.callPointCodes.join(QChar('\n'));
    QSqlQuery sql = run(
        m_central,
        "SELECT trans_id, call_point_code, call_point, to_char(wall, 'YYYY-MM-DD HH24:MI:SS'), "
        "response_seconds, escalated FROM (SELECT c.*, c.call_start AT TIME ZONE ?::text AS wall "
        "FROM calls c WHERE home_id = ? "
        "AND call_start >= (?::timestamp - interval '1 day') AT TIME ZONE 'UTC' "
        "AND call_start <= (?::timestamp + interval '1 day') AT TIME ZONE 'UTC' "
        "AND call_point_code NOT LIKE '-%' "
        "AND (coalesce(?::text, '') = '' OR call_point_code = ANY (string_to_array(?::text, "
        "E'\\n')))) x "
        "WHERE wall >= ?::timestamp AND wall <= ?::timestamp ORDER BY wall, trans_id",
        {m_timeZone, m_homeId, readFrom, to, codes, codes, readFrom, to});

    std::vector<ResponseCall> calls;
    QHash<qint64, size_t> overTarget;
    while (sql.next()) {
        const auto started = CallLength::wallClock(sql.value(3));
        if (!started)
            continue;
        ResponseCall call;
        call.date = started->first;
        call.time = started->second;
        if (!sql.value(4).isNull())
            call.seconds = sql.value(4).toLongLong();
        call.callPointCode = sql.value(1).toString();
        call.callPoint = sql.value(2).toString();
        const auto resident = residents.constFind(call.callPointCode.toInt());
        if (resident != residents.constEnd()) {
            call.residentId = resident->id;
            call.resident = resident->name;
        }
        call.escalated = sql.value(5).toBool();
        const bool inPeriod = std::make_pair(call.date, call.time) >=
                              std::make_pair(period.from.date(), period.from.time());
        if (inPeriod && call.seconds && *call.seconds > m_targetSeconds)
            overTarget.insert(sql.value(0).toLongLong(), calls.size());
        calls.push_back(std::move(call));
    }
    if (overTarget.isEmpty())
        return calls;

    QStringList ids;
    for (auto it = overTarget.cbegin(); it != overTarget.cend(); ++it)
        ids << QString::number(it.key());
    QSqlQuery groups = run(m_central,
                           "SELECT trans_id, pager_group FROM pages WHERE home_id = ? AND "
                           "trans_id = ANY (?::integer[]) ORDER BY trans_id, page_id",
                           {m_homeId, "{" + ids.join(',') + "}"});
    while (groups.next()) {
        QStringList& paged = calls[overTarget.value(groups.value(0).toLongLong())].groups;
        const QString group = groups.value(1).toString().trimmed();
        if (!group.isEmpty() && !paged.contains(group))
            paged << group;
    }
    return calls;
}
