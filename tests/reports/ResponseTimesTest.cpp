#include "ResponseTimes.h"

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

const QDateTime From(QDate(2026, 3, 2), QTime(0, 0));     // a Monday
const QDateTime To(QDate(2026, 3, 8), QTime(23, 59, 59)); // the Sunday after
constexpr qint64 Target = 300;

ResponseCall call(const QString& when, std::optional<qint64> seconds, const QString& code = "0001",
                  qint32 resident = 0) {
    const QDateTime start = QDateTime::fromString(when, "yyyy-MM-dd HH:mm:ss");
    ResponseCall result;
    result.date = start.date();
    result.time = start.time();
    result.seconds = seconds;
    result.callPointCode = code;
    result.callPoint = "Room " + code;
    result.residentId = resident;
    result.resident = resident ? "Resident " + QString::number(resident) : QString();
    return result;
}

// count calls of the resident at noon, spread evenly over the days from the first on.
void addDaily(std::vector<ResponseCall>& calls, qint32 resident, const QDate& first, int days,
              int count) {
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(i * days / count);
        calls.push_back(call(day.toString("yyyy-MM-dd") + " 12:00:00", 60, "0009", resident));
    }
}

} // namespace

TEST(ResponseTimes, NearestRankOnOddAndEvenCountsIsATimeACallReallyTook) {
    EXPECT_EQ(ResponseTimes::nearestRank({}, 50), std::nullopt);
    EXPECT_EQ(ResponseTimes::nearestRank({42}, 50), 42);
    EXPECT_EQ(ResponseTimes::nearestRank({42}, 90), 42);
    // Five times: the median is the 3rd, the 90th percentile the 5th (ceil 4.5).
    EXPECT_EQ(ResponseTimes::nearestRank({10, 20, 30, 40, 50}, 50), 30);
    EXPECT_EQ(ResponseTimes::nearestRank({10, 20, 30, 40, 50}, 90), 50);
    // Four: the median is the 2nd (no average of the middle two), the 90th the 4th (ceil 3.6).
    EXPECT_EQ(ResponseTimes::nearestRank({10, 20, 30, 40}, 50), 20);
    EXPECT_EQ(ResponseTimes::nearestRank({10, 20, 30, 40}, 90), 40);
    // Ten: the 9th; twenty: the 18th.
    std::vector<qint64> twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(i);
    EXPECT_EQ(ResponseTimes::nearestRank({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90), 9);
    EXPECT_EQ(ResponseTimes::nearestRank(twenty, 90), 18);
}

TEST(ResponseTimes, SummaryCountsOpenCallsAsOpenAndTheTargetItselfAsOnTime) {
    const std::vector<ResponseCall> calls = {
        call("2026-03-02 08:00:00", 100), call("2026-03-02 09:00:00", 300),
        call("2026-03-03 10:00:00", 301), call("2026-03-04 11:00:00", 900),
        call("2026-03-05 12:00:00", std::nullopt),
        // Outside the period: before its start and after its end.
        call("2026-03-01 23:59:59", 5000), call("2026-03-09 00:00:00", 5000)};
    const ResponseTimeFigures figures = ResponseTimes::compute(calls, From, To, Target);
    EXPECT_EQ(figures.summary.calls, 5);
    EXPECT_EQ(figures.summary.open, 1);
    EXPECT_EQ(figures.summary.closed(), 4);
    EXPECT_EQ(figures.summary.median, 300);
    EXPECT_EQ(figures.summary.percentile90, 900);
    EXPECT_EQ(figures.summary.longest, 900);
    EXPECT_EQ(figures.summary.overTarget, 2);
    EXPECT_DOUBLE_EQ(*figures.summary.overTargetShare(), 0.5);

    // Longest first, each with its own call point.
    ASSERT_EQ(figures.overTarget.size(), 2u);
    EXPECT_EQ(figures.overTarget[0].seconds, 900);
    EXPECT_EQ(figures.overTarget[1].seconds, 301);

    const ResponseTimeFigures none = ResponseTimes::compute({}, From, To, Target);
    EXPECT_EQ(none.summary.calls, 0);
    EXPECT_EQ(none.summary.median, std::nullopt);
    EXPECT_EQ(none.summary.overTargetShare(), std::nullopt);
    EXPECT_THAT(none.byCallPoint, IsEmpty());
    EXPECT_THAT(none.overTarget, IsEmpty());
}

TEST(ResponseTimes, HoursGoByTheStartSoACallOverMidnightStaysInItsHourAndDay) {
    const std::vector<ResponseCall> calls = {
        call("2026-03-02 23:59:30", 100), // Monday 23:00, ends on Tuesday
        call("2026-03-03 00:00:00", 400), // Tuesday 00:00
        call("2026-03-03 00:59:59", 200), call("2026-03-08 23:00:00", std::nullopt), // Sunday
    };
    const ResponseTimeFigures figures = ResponseTimes::compute(calls, From, To, Target);
    EXPECT_EQ(figures.byHour[23].calls, 2);
    EXPECT_EQ(figures.byHour[23].open, 1);
    EXPECT_EQ(figures.byHour[23].median, 100);
    EXPECT_EQ(figures.byHour[0].calls, 2);
    EXPECT_EQ(figures.byHour[0].median, 200);
    EXPECT_EQ(figures.byHour[0].percentile90, 400);
    EXPECT_EQ(figures.byHour[0].overTarget, 1);
    EXPECT_EQ(figures.byHour[12].calls, 0);
    EXPECT_EQ(figures.byHour[12].median, std::nullopt);

    EXPECT_EQ(figures.byWeekday[0].calls, 1); // Monday
    EXPECT_EQ(figures.byWeekday[1].calls, 2); // Tuesday
    EXPECT_EQ(figures.byWeekday[6].calls, 1); // Sunday
    EXPECT_EQ(figures.byWeekday[6].open, 1);
    EXPECT_EQ(figures.byWeekday[3].calls, 0);
}

TEST(ResponseTimes, CallPointsSlowestFirstWithEscalationsAndTheOnesWithoutATimeLast) {
    std::vector<ResponseCall> calls = {
        call("2026-03-02 08:00:00", 100, "0001", 1), call("2026-03-02 08:10:00", 200, "0001", 1),
        call("2026-03-02 09:00:00", 700, "0003", 2),
        call("2026-03-02 10:00:00", std::nullopt, "0012"), call("2026-03-02 11:00:00", 50, "0015")};
    calls[2].escalated = true;
    const ResponseTimeFigures figures = ResponseTimes::compute(calls, From, To, Target);
    ASSERT_EQ(figures.byCallPoint.size(), 4u);
    EXPECT_EQ(figures.byCallPoint[0].callPointCode, "0003");
    EXPECT_EQ(figures.byCallPoint[0].resident, "Resident 2");
    EXPECT_EQ(figures.byCallPoint[0].figures.escalated, 1);
    EXPECT_EQ(figures.byCallPoint[1].callPointCode, "0001");
    EXPECT_EQ(figures.byCallPoint[1].figures.calls, 2);
    EXPECT_EQ(figures.byCallPoint[1].figures.percentile90, 200);
    EXPECT_EQ(figures.byCallPoint[2].callPointCode, "0015");
    EXPECT_EQ(figures.byCallPoint[3].callPointCode, "0012");
    EXPECT_EQ(figures.summary.escalated, 1);
}

TEST(ResponseTimes, CallingMoreNeedsHalfAgainAndTwoADayMoreBothAtTheirEdges) {
    // 4 a day before, 6 a day now: exactly half again and exactly two more.
    EXPECT_TRUE(ResponseTimes::isCallingMore(42, 112));
    EXPECT_FALSE(ResponseTimes::isCallingMore(41, 112));
    // 1 a day before, 3 now: two more exactly (and well over half again).
    EXPECT_TRUE(ResponseTimes::isCallingMore(21, 28));
    EXPECT_FALSE(ResponseTimes::isCallingMore(20, 28));
    // 10 a day before, 15 now: half again but five more; 14.9 is not half again.
    EXPECT_TRUE(ResponseTimes::isCallingMore(105, 280));
    EXPECT_FALSE(ResponseTimes::isCallingMore(104, 280));
    // Nobody called before: two a day is enough.
    EXPECT_TRUE(ResponseTimes::isCallingMore(14, 0));
    EXPECT_FALSE(ResponseTimes::isCallingMore(13, 0));
}

TEST(ResponseTimes, CallingMoreComparesTheLastSevenDaysWithTheTwentyEightBefore) {
    const ResponseTimeFigures window = ResponseTimes::compute({}, From, To, Target);
    EXPECT_EQ(window.recentFrom, QDate(2026, 3, 2));
    EXPECT_EQ(window.recentTo, QDate(2026, 3, 8));
    EXPECT_EQ(window.earlierTo, QDate(2026, 3, 1));
    EXPECT_EQ(window.earlierFrom, QDate(2026, 2, 2));
    EXPECT_EQ(ResponseTimes::readFrom(From, To), QDateTime(QDate(2026, 2, 2), QTime(0, 0)));
    const QDateTime yearStart(QDate(2025, 1, 1), QTime(0, 0));
    EXPECT_EQ(ResponseTimes::readFrom(yearStart, To), yearStart);

    std::vector<ResponseCall> calls;
    addDaily(calls, 1, window.earlierFrom, 28, 112); // 4 a day before ...
    addDaily(calls, 1, window.recentFrom, 7, 42);    // ... 6 a day now: listed
    addDaily(calls, 2, window.earlierFrom, 28, 112);
    addDaily(calls, 2, window.recentFrom, 7, 41); // one call short
    addDaily(calls, 3, window.recentFrom, 7, 14); // new: two a day
    // A call the day before the 28 days counts for nothing.
    addDaily(calls, 2, window.earlierFrom.addDays(-1), 1, 30);
    // Calls without a resident are never listed.
    addDaily(calls, 0, window.recentFrom, 7, 70);
    const ResponseTimeFigures figures = ResponseTimes::compute(calls, From, To, Target);
    ASSERT_EQ(figures.residentsCallingMore.size(), 2u);
    EXPECT_EQ(figures.residentsCallingMore[0].residentId, 1);
    EXPECT_EQ(figures.residentsCallingMore[0].recentCalls, 42);
    EXPECT_EQ(figures.residentsCallingMore[0].earlierCalls, 112);
    EXPECT_EQ(figures.residentsCallingMore[1].residentId, 3);
    EXPECT_EQ(figures.residentsCallingMore[1].earlierCalls, 0);
    // The earlier days' calls are not calls of the period.
    EXPECT_EQ(figures.summary.calls, 42 + 41 + 14 + 70);
}
