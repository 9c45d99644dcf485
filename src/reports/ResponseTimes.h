#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>
#include <vector>

// One call as the response-times figures see it, whichever database or page it came from.
struct ResponseCall {
    // When the call began, as the home's clock read it.
    QDate date;
    QTime time;
    // The time to cancel in whole seconds; none while the call is open.
    std::optional<qint64> seconds;
    QString callPointCode;
    QString callPoint;
    // The call point's resident: 0 and empty when it has none.
    qint32 residentId = 0;
    QString resident;
    // The pager groups paged for the call.
    QStringList groups;
    // At least one of its pages was an escalation.
    bool escalated = false;
};

// The figures of one set of calls: the summary, an hour, a day of the week or a call point.
struct ResponseFigures {
    int calls = 0; // closed and still open
    int open = 0;
    int escalated = 0;
    // Of the closed calls: nearest-rank median and 90th percentile, and the longest.
    std::optional<qint64> median;
    std::optional<qint64> percentile90;
    std::optional<qint64> longest;
    // Closed calls that took longer than the target.
    int overTarget = 0;

    int closed() const noexcept { return calls - open; }
    // The over-target calls as a share of the closed ones (0 to 1); none without closed calls.
    std::optional<double> overTargetShare() const;
};

struct CallPointResponse {
    QString callPointCode;
    QString callPoint;
    QString resident;
    ResponseFigures figures;
};

// A resident whose calls per day rose: the recent days' count against the earlier days'.
struct ResidentCallRise {
    qint32 residentId = 0;
    QString resident;
    int recentCalls = 0;
    int earlierCalls = 0;
};

struct ResponseTimeFigures {
    // The period the figures cover: calls starting from `from` up to and including `to`.
    QDateTime from;
    QDateTime to;
    qint64 targetSeconds = 0;

    ResponseFigures summary;
    std::array<ResponseFigures, 24> byHour;
    // Monday first.
    std::array<ResponseFigures, 7> byWeekday;
    // Slowest 90th percentile first; call points without a closed call last.
    std::vector<CallPointResponse> byCallPoint;
    // The closed calls over the target, longest first.
    std::vector<ResponseCall> overTarget;

    // The days the residents-calling-more rule compares, both inclusive.
    QDate recentFrom;
    QDate recentTo;
    QDate earlierFrom;
    QDate earlierTo;
    // The biggest rise per day first.
    std::vector<ResidentCallRise> residentsCallingMore;
};

// Works out the response-times figures from a plain list of calls, so that any reader (the
// home's own file, the group's database, the browser pages) gives the same answers.
//
// Percentiles follow the nearest-rank rule: the p-th percentile of n times, sorted, is the one
// at rank ceil(p * n / 100), so it is always a time some call really took.
//
// A resident is calling more when their calls per day over the last 7 days of the period are
// at least half again their daily average over the 28 days before, and at least two a day more.
class ResponseTimes {
public:
    static constexpr int RecentDays = 7;
    static constexpr int EarlierDays = 28;

    // The earliest start a reader must include: the period's start, or the first of the days
    // the residents-calling-more rule compares when that is earlier. Calls before the period
    // count for that rule only.
    static QDateTime readFrom(const QDateTime& from, const QDateTime& to);

    static ResponseTimeFigures compute(const std::vector<ResponseCall>& calls,
                                       const QDateTime& from, const QDateTime& to,
                                       qint64 targetSeconds);

    // The nearest-rank percentile of times sorted in ascending order; none when there are none.
    static std::optional<qint64> nearestRank(const std::vector<qint64>& sorted, int percent);

    // Whether the rise from the earlier days' count to the recent days' count is listed.
    static bool isCallingMore(int recentCalls, int earlierCalls);
};
