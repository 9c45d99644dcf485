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

} // namespace GroupReportQueries
