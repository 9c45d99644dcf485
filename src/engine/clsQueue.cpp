#include "clsQueue.h"

#include <algorithm>
#include <iterator>

namespace {

bool goesBefore(const clsQueue::Entry& a, const clsQueue::Entry& b) {
    return a.reached != b.reached ? a.reached < b.reached : a.arrival < b.arrival;
}

// A page of the call has left: its call has reached one more pager.
template <class Entries> void countReached(Entries& entries, qint64 callId) {
    if (callId == 0)
        return;
    for (clsQueue::Entry& waiting : entries) {
        if (waiting.callId == callId)
            ++waiting.reached;
    }
}

} // namespace

clsQueue::PushResult clsQueue::Push(const Entry& entry) {
    PushResult result;
    if (Count() >= Capacity) {
        std::deque<Entry>& repeats = lane(Kind::Repeat);
        if (repeats.empty() && entry.kind == Kind::Repeat) {
            result.queued = false;
            return result;
        }
        if (!repeats.empty()) {
            result.dropped = repeats.front();
            repeats.pop_front();
        }
    }
    Entry queued = entry;
    queued.arrival = ++m_arrivals;
    lane(entry.kind).push_back(std::move(queued));
    return result;
}

void clsQueue::Push(const QString& text) {
    Entry entry;
    entry.command = text;
    Push(entry);
}

std::optional<std::pair<int, size_t>> clsQueue::next() const {
    const std::deque<Entry>& first = lane(Kind::First);
    if (!first.empty()) {
        const auto best = std::min_element(first.cbegin(), first.cend(), goesBefore);
        return std::make_pair(0, static_cast<size_t>(best - first.cbegin()));
    }
    for (int i = 1; i < 3; ++i) {
        if (!m_lanes[i].empty())
            return std::make_pair(i, size_t(0));
    }
    return std::nullopt;
}

std::optional<clsQueue::Entry> clsQueue::Pop() {
    const auto at = next();
    if (!at)
        return std::nullopt;
    std::deque<Entry>& entries = m_lanes[at->first];
    Entry entry = std::move(entries[at->second]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at->second));
    // One more pager reached: the call's other first pages wait behind calls that reached fewer.
    if (entry.kind != Kind::Cancellation)
        countReached(lane(Kind::First), entry.callId);
    return entry;
}

const clsQueue::Entry* clsQueue::Front() const {
    const auto at = next();
    return at ? &m_lanes[at->first][at->second] : nullptr;
}

qint32 clsQueue::Count() const {
    size_t count = 0;
    for (const std::deque<Entry>& entries : m_lanes)
        count += entries.size();
    return static_cast<qint32>(count);
}

bool clsQueue::HasWaiting(qint64 callId, const QString& capCode) const {
    for (const Kind kind : {Kind::First, Kind::Repeat}) {
        const std::deque<Entry>& entries = lane(kind);
        if (std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) {
                return entry.callId == callId && entry.capCode == capCode;
            }))
            return true;
    }
    return false;
}

std::vector<clsQueue::Entry> clsQueue::Withdraw(qint64 callId) {
    std::vector<Entry> withdrawn;
    for (const Kind kind : {Kind::First, Kind::Repeat}) {
        std::deque<Entry>& entries = lane(kind);
        const auto from = std::stable_partition(entries.begin(), entries.end(),
                                                [&](const Entry& e) { return e.callId != callId; });
        std::move(from, entries.end(), std::back_inserter(withdrawn));
        entries.erase(from, entries.end());
    }
    return withdrawn;
}

int clsQueue::DropCancellations(qint32 callPointNumber, const QString& capCode) {
    std::deque<Entry>& entries = lane(Kind::Cancellation);
    const auto from = std::remove_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.callPointNumber == callPointNumber && entry.capCode == capCode;
    });
    const int dropped = static_cast<int>(entries.end() - from);
    entries.erase(from, entries.end());
    return dropped;
}

void clsQueue::ForgetLogRows() {
    for (std::deque<Entry>& entries : m_lanes)
        for (Entry& entry : entries)
            entry.logRowId = 0;
}

QString clsQueue::pokeQueue() const {
    // The first pages in the order the send step will take them: each one that leaves puts its
    // call's other first pages behind the calls that have reached fewer pagers.
    std::vector<Entry> first(lane(Kind::First).cbegin(), lane(Kind::First).cend());
    QString text;
    while (!first.empty()) {
        const auto best = std::min_element(first.begin(), first.end(), goesBefore);
        const Entry leaving = std::move(*best);
        first.erase(best);
        text += leaving.command + QLatin1Char(',');
        countReached(first, leaving.callId);
    }
    for (const Kind kind : {Kind::Cancellation, Kind::Repeat}) {
        for (const Entry& entry : lane(kind))
            text += entry.command + QLatin1Char(',');
    }
    return text;
}
