#include "ResponseTimes.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace {

// The calls of one bucket while they are being counted.
class Tally {
public:
    void add(const ResponseCall& call, qint64 targetSeconds) {
        ++m_figures.calls;
        if (call.escalated)
            ++m_figures.escalated;
        if (!call.seconds) {
            ++m_figures.open;
            return;
        }
        m_seconds.push_back(*call.seconds);
        if (*call.seconds > targetSeconds)
            ++m_figures.overTarget;
    }

    ResponseFigures figures() {
        std::sort(m_seconds.begin(), m_seconds.end());
        m_figures.median = ResponseTimes::nearestRank(m_seconds, 50);
        m_figures.percentile90 = ResponseTimes::nearestRank(m_seconds, 90);
        if (!m_seconds.empty())
            m_figures.longest = m_seconds.back();
        return m_figures;
    }

private:
    ResponseFigures m_figures;
    std::vector<qint64> m_seconds;
};

bool inPeriod(const ResponseCall& call, const QDateTime& from, const QDateTime& to) {
    const auto moment = std::make_pair(call.date, call.time);
    return moment >= std::make_pair(from.date(), from.time()) &&
           moment <= std::make_pair(to.date(), to.time());
}

// Slowest first: a call point without a closed call has no percentile and goes last.
bool slowerFirst(const CallPointResponse& a, const CallPointResponse& b) {
    const qint64 pa = a.figures.percentile90.value_or(-1);
    const qint64 pb = b.figures.percentile90.value_or(-1);
    if (pa != pb)
        return pa > pb;
    if (a.figures.calls != b.figures.calls)
        return a.figures.calls > b.figures.calls;
    return a.callPointCode < b.callPointCode;
}

} // namespace

std::optional<double> ResponseFigures::overTargetShare() const {
    if (closed() == 0)
        return std::nullopt;
    return static_cast<double>(overTarget) / closed();
}

QDateTime ResponseTimes::readFrom(const QDateTime& from, const QDateTime& to) {
    const QDateTime earliest(to.date().addDays(1 - RecentDays - EarlierDays), QTime(0, 0));
    return std::min(from, earliest);
}

std::optional<qint64> ResponseTimes::nearestRank(const std::vector<qint64>& sorted, int percent) {
    if (sorted.empty())
        return std::nullopt;
    const auto n = static_cast<qint64>(sorted.size());
    const qint64 rank = (percent * n + 99) / 100;
    return sorted[static_cast<size_t>(std::clamp<qint64>(rank, 1, n) - 1)];
}

bool ResponseTimes::isCallingMore(int recentCalls, int earlierCalls) {
    // recent / 7 >= 1.5 * earlier / 28 and recent / 7 - earlier / 28 >= 2, in whole numbers so
    // the edges are exact.
    static_assert(RecentDays == 7 && EarlierDays == 28);
    return 8 * recentCalls >= 3 * earlierCalls && 4 * recentCalls - earlierCalls >= 56;
}

ResponseTimeFigures ResponseTimes::compute(const std::vector<ResponseCall>& calls,
                                           const QDateTime& from, const QDateTime& to,
                                           qint64 targetSeconds) {
    ResponseTimeFigures result;
    result.from = from;
    result.to = to;
    result.targetSeconds = targetSeconds;
    result.recentTo = to.date();
    result.recentFrom = to.date().addDays(1 - RecentDays);
    result.earlierTo = result.recentFrom.addDays(-1);
    result.earlierFrom = result.recentFrom.addDays(-EarlierDays);

    Tally summary;
    std::array<Tally, 24> byHour;
    std::array<Tally, 7> byWeekday;
    // Ordered by code, so equal figures keep a stable order.
    std::map<QString, std::pair<CallPointResponse, Tally>> byCallPoint;
    QHash<qint32, ResidentCallRise> residents;

    for (const ResponseCall& call : calls) {
        if (call.residentId != 0 && call.date >= result.earlierFrom &&
            std::make_pair(call.date, call.time) <= std::make_pair(to.date(), to.time())) {
            ResidentCallRise& rise = residents[call.residentId];
            rise.residentId = call.residentId;
            rise.resident = call.resident;
            ++(call.date >= result.recentFrom ? rise.recentCalls : rise.earlierCalls);
        }
        if (!inPeriod(call, from, to))
            continue;
        summary.add(call, targetSeconds);
        byHour[static_cast<size_t>(call.time.hour())].add(call, targetSeconds);
        byWeekday[static_cast<size_t>(call.date.dayOfWeek() - 1)].add(call, targetSeconds);
        auto& [point, tally] = byCallPoint[call.callPointCode];
        point.callPointCode = call.callPointCode;
        // The latest name and resident stand for the call point.
        point.callPoint = call.callPoint;
        point.resident = call.resident;
        tally.add(call, targetSeconds);
        if (call.seconds && *call.seconds > targetSeconds)
            result.overTarget.push_back(call);
    }

    result.summary = summary.figures();
    for (size_t hour = 0; hour < byHour.size(); ++hour)
        result.byHour[hour] = byHour[hour].figures();
    for (size_t day = 0; day < byWeekday.size(); ++day)
        result.byWeekday[day] = byWeekday[day].figures();
    for (auto& [code, entry] : byCallPoint) {
        entry.first.figures = entry.second.figures();
        result.byCallPoint.push_back(std::move(entry.first));
    }
    std::stable_sort(result.byCallPoint.begin(), result.byCallPoint.end(), slowerFirst);
    std::stable_sort(result.overTarget.begin(), result.overTarget.end(),
                     [](const ResponseCall& a, const ResponseCall& b) {
                         if (*a.seconds != *b.seconds)
                             return *a.seconds > *b.seconds;
                         return std::make_pair(a.date, a.time) < std::make_pair(b.date, b.time);
                     });
    for (const ResidentCallRise& rise : residents) {
        if (isCallingMore(rise.recentCalls, rise.earlierCalls))
            result.residentsCallingMore.push_back(rise);
    }
    std::sort(result.residentsCallingMore.begin(), result.residentsCallingMore.end(),
              [](const ResidentCallRise& a, const ResidentCallRise& b) {
                  // Per day the rise is recent / 7 - earlier / 28; times 28 it is whole.
                  const int ra = 4 * a.recentCalls - a.earlierCalls;
                  const int rb = 4 * b.recentCalls - b.earlierCalls;
                  if (ra != rb)
                      return ra > rb;
                  return a.resident < b.resident;
              });
    return result;
}
