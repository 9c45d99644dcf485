#include "CallLength.h"

#include "DbValue.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 DaysFrom4713BcTo1970 = 2440588;
constexpr qint64 SecondsPerDay = 86400;
constexpr qint64 Forever = std::numeric_limits<qint64>::max() / 4;
} // namespace

CallLength::CallLength(const QTimeZone& zone) {
    const QDateTime first(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime last(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
    qint64 from = -Forever;
    int offset = zone.isValid() ? zone.offsetFromUtc(first) : 0;
    if (zone.isValid() && zone.hasTransitions()) {
        for (const QTimeZone::OffsetData& change : zone.transitions(first, last)) {
            const qint64 at = change.atUtc.toSecsSinceEpoch();
            m_spans.push_back({from == -Forever ? -Forever : from + offset, at + offset, offset});
            from = at;
            offset = change.offsetFromUtc;
        }
    }
    m_spans.push_back({from == -Forever ? -Forever : from + offset, Forever, offset});
}

std::optional<std::pair<QDate, QTime>> CallLength::wallClock(const QVariant& stored) {
    return DbValue::toWallClock(stored);
}

std::optional<qint64> CallLength::wallSeconds(const QVariant& stored) {
    const auto clock = wallClock(stored);
    if (!clock)
        return std::nullopt;
    return (clock->first.toJulianDay() - DaysFrom4713BcTo1970) * SecondsPerDay +
           clock->second.msecsSinceStartOfDay() / 1000;
}

std::vector<qint64> CallLength::moments(qint64 wall) const {
    // The last stretch that has begun by this reading.
    auto span = std::upper_bound(m_spans.begin(), m_spans.end(), wall,
                                 [](qint64 value, const Span& s) { return value < s.wallFrom; });
    if (span != m_spans.begin())
        --span;
    std::vector<qint64> result;
    if (span != m_spans.begin() && wall < std::prev(span)->wallTo)
        result.push_back(wall - std::prev(span)->offset);
    // A reading the spring change skipped is taken with the offset before it.
    result.push_back(wall - span->offset);
    return result;
}

std::optional<qint64> CallLength::seconds(const QVariant& callStart, const QVariant& callEnd,
                                          const QVariant& durationSeconds) const {
    if (callEnd.isNull() || callEnd.toString().isEmpty())
        return std::nullopt;
    if (!durationSeconds.isNull()) {
        bool ok = false;
        const qint64 stored = durationSeconds.toLongLong(&ok);
        if (ok && stored >= 0)
            return stored;
    }
    const std::optional<qint64> start = wallSeconds(callStart);
    const std::optional<qint64> end = wallSeconds(callEnd);
    if (!start || !end)
        return std::nullopt;
    std::optional<qint64> shortest;
    for (const qint64 from : moments(*start)) {
        for (const qint64 to : moments(*end)) {
            if (to >= from && (!shortest || to - from < *shortest))
                shortest = to - from;
        }
    }
    return shortest.value_or(0);
}

QString CallLength::minutesSeconds(std::optional<qint64> seconds) {
    if (!seconds)
        return {};
    return QString::number(*seconds / 60) + ":" +
           QString::number(*seconds % 60).rightJustified(2, '0');
}

QString CallLength::minutesSecondsOrDash(std::optional<qint64> seconds) {
    return seconds ? minutesSeconds(seconds) : QStringLiteral("\u2013");
}
