#pragma once

#include <QTimeZone>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// How long a call lasted, in whole seconds. The elapsed length the engine stored when the call
// closed is the answer. An older row without one is worked out from its two clock times through
// the local zone's rules for summer time, so a call across either change keeps its true length;
// where a time of the autumn hour could be either, the shorter length that is not negative is
// taken. A clock set back during such a call gives 0, never a negative length. An open call (no
// end) has none.
class CallLength {
public:
    // The zone whose clock wrote the times: the machine's own.
    explicit CallLength(const QTimeZone& zone = QTimeZone::systemTimeZone());

    std::optional<qint64> seconds(const QVariant& callStart, const QVariant& callEnd,
                                  const QVariant& durationSeconds) const;

    // "m:ss" (minutes without a limit, two-digit seconds); empty for none.
    static QString minutesSeconds(std::optional<qint64> seconds);
    // The same, with a dash where there is nothing to measure, for tables and pages.
    static QString minutesSecondsOrDash(std::optional<qint64> seconds);

    // A stored clock time ("yyyy-MM-dd HH:mm:ss" or another form the database gives) as the
    // clock read it; none when it is empty or unreadable.
    static std::optional<std::pair<QDate, QTime>> wallClock(const QVariant& stored);
    // The same as seconds since 1970 read as if the clock kept no summer time.
    static std::optional<qint64> wallSeconds(const QVariant& stored);

private:
    // A stretch of the zone's time with one offset, bounded in wall-clock seconds.
    struct Span {
        qint64 wallFrom;
        qint64 wallTo;
        int offset;
    };

    // The moments (seconds since 1970, UTC) a wall-clock reading can stand for: one, or two in
    // the hour that repeats when the clocks go back.
    std::vector<qint64> moments(qint64 wall) const;

    std::vector<Span> m_spans;
};
