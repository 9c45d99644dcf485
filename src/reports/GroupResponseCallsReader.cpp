#include "GroupResponseCallsReader.h"

#include "CallLength.h"
#include "CentralConnection.h"
#include "DatabaseError.h"
#include "GroupReportQueries.h"

#include <QHash>
#include <QSqlQuery>
#include <QTimeZone>

namespace {

const QString failure = QStringLiteral("The group's response times could not be read: ");

[[noreturn]] void fail(const QSqlQuery& query) {
    throw DatabaseError(failure + CentralConnection::message(query.lastError()));
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    try {
        return CentralConnection::run(db, sql, params);
    } catch (const DatabaseError& error) {
        throw DatabaseError(failure + error.message());
    }
}

struct Resident {
    qint32 id = 0;
    QString name;
};

} // namespace

GroupResponseCallsReader::GroupResponseCallsReader(const QSqlDatabase& central,
                                                   const QString& homeName)
    : m_central(central) {
    QSqlQuery home = run(central, GroupReportQueries::homeSql(), {homeName.trimmed()});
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
    QSqlQuery points = run(m_central, GroupReportQueries::callPointResidentsSql(), {m_homeId});
    while (points.next())
        residents.insert(points.value(0).toString().trimmed().toInt(),
                         {points.value(1).toInt(), points.value(2).toString()});

    QSqlQuery sql = run(m_central, GroupReportQueries::homeCallsSql(),
                        GroupReportQueries::homeCallsParams(
                            m_homeId, m_timeZone, ResponseTimes::readFrom(period.from, period.to),
                            period.to, period.callPointCodes));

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
    if (sql.lastError().isValid())
        fail(sql);
    if (overTarget.isEmpty())
        return calls;

    QSqlQuery groups = run(m_central, GroupReportQueries::pagerGroupsSql(),
                           GroupReportQueries::pagerGroupsParams(m_homeId, overTarget.keys()));
    while (groups.next()) {
        QStringList& paged = calls[overTarget.value(groups.value(0).toLongLong())].groups;
        const QString group = groups.value(1).toString().trimmed();
        if (!group.isEmpty() && !paged.contains(group))
            paged << group;
    }
    if (groups.lastError().isValid())
        fail(groups);
    return calls;
}
