#include "GroupReportQueries.h"

namespace GroupReportQueries {

namespace {

// The instant bound to a timestamptz parameter.
QString instant(const QDateTime& time) {
    return time.toUTC().toString("yyyy-MM-dd HH:mm:ss") + "+00";
}

} // namespace

QString responseSql() {
    // Home by home, each reading its own range of the index by home and start: the chosen homes
    // only, and no sort of the whole group's month.
    return "SELECT h.home_name AS \"HomeName\", f.calls AS \"Calls\", f.open_calls AS "
           "\"OpenCalls\", f.times[1] AS \"Median\", f.times[2] AS \"Percentile90\", "
           "f.over_target AS \"OverTarget\", f.escalated AS \"Escalated\", "
           "h.response_target_minutes AS \"TargetMinutes\", "
           "max(f.times[2]) OVER () AS \"LargestPercentile90\" "
           "FROM homes h CROSS JOIN LATERAL ("
           "SELECT count(*) AS calls, count(*) FILTER (WHERE c.response_seconds IS NULL) AS "
           "open_calls, "
           "percentile_disc(ARRAY[0.5, 0.9]) WITHIN GROUP (ORDER BY c.response_seconds) AS times, "
           "count(*) FILTER (WHERE c.response_seconds > h.response_target_minutes * 60) AS "
           "over_target, count(*) FILTER (WHERE c.escalated) AS escalated "
           "FROM calls c WHERE c.home_id = h.home_id "
           "AND c.call_start >= ?::timestamptz AND c.call_start <= ?::timestamptz "
           "AND c.call_point_code NOT LIKE '-%') f "
           "WHERE f.calls > 0 AND (coalesce(?::text, '') = '' OR h.home_name = ANY "
           "(string_to_array(?::text, E'\\n'))) "
           "ORDER BY h.home_name";
}

QVariantList responseParams(const QDateTime& from, const QDateTime& to, const QStringList& homes) {
    // The names travel as one bound text, split on a character no name holds.
    const QString names = homes.join(QChar('\n'));
    return {instant(from), instant(to), names, names};
}

QString homeSql() {
    return "SELECT home_id::text, response_target_minutes, time_zone FROM homes WHERE home_name = "
           "?";
}

QString callPointResidentsSql() {
    return "SELECT number, resident_id, resident FROM call_points WHERE home_id = ? AND "
           "resident_id <> 0";
}

QString homeCallsSql() {
    // The instants are narrowed to a day either side of the clock times, which every zone's
    // offset lies within, so the index by home and start serves the range; the home's clock
    // decides.
    return "SELECT trans_id, call_point_code, call_point, to_char(wall, 'YYYY-MM-DD HH24:MI:SS'), "
           "response_seconds, escalated FROM (SELECT c.*, c.call_start AT TIME ZONE ?::text AS "
           "wall FROM calls c WHERE home_id = ? "
           "AND call_start >= (?::timestamp - interval '1 day') AT TIME ZONE 'UTC' "
           "AND call_start <= (?::timestamp + interval '1 day') AT TIME ZONE 'UTC' "
           "AND call_point_code NOT LIKE '-%' "
           "AND (coalesce(?::text, '') = '' OR call_point_code = ANY (string_to_array(?::text, "
           "E'\\n')))) x "
           "WHERE wall >= ?::timestamp AND wall <= ?::timestamp ORDER BY wall, trans_id";
}

QVariantList homeCallsParams(const QString& homeId, const QString& zone, const QDateTime& from,
                             const QDateTime& to, const QStringList& callPointCodes) {
    const QString first = from.toString("yyyy-MM-dd HH:mm:ss");
    const QString last = to.toString("yyyy-MM-dd HH:mm:ss");
    const QString codes = callPointCodes.join(QChar('\n'));
    return {zone, homeId, first, last, codes, codes, first, last};
}

QString pagerGroupsSql() {
    return "SELECT trans_id, pager_group FROM pages WHERE home_id = ? AND "
           "trans_id = ANY (?::integer[]) ORDER BY trans_id, page_id";
}

QVariantList pagerGroupsParams(const QString& homeId, const QList<qint64>& transIds) {
    QStringList ids;
    for (qint64 id : transIds)
        ids << QString::number(id);
    return {homeId, "{" + ids.join(',') + "}"};
}

} // namespace GroupReportQueries
