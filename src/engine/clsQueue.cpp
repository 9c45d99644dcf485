#include "clsQueue.h"

#include <algorithm>

bool clsQueue::Push(const Entry& entry, QString* droppedRepeat) {
    if (Count() >= Capacity) {
        std::deque<Entry>& repeats = lane(Kind::Repeat);
        if (repeats.empty() && entry.kind == Kind::Repeat)
            return false;
        if (!repeats.empty()) {
            if (droppedRepeat)
                *droppedRepeat = repeats.front().command;
            repeats.pop_front();
        }
    }
    lane(entry.kind).push_back(entry);
    return true;
}

int clsQueue::nextLane() const {
    for (int i = 0; i < 3; ++i) {
        if (!m_lanes[i].empty())
            return i;
    }
    return -1;
}

QString clsQueue::Pop() {
    const int next = nextLane();
    if (next < 0)
        return {};
    QString command = m_lanes[next].front().command;
    m_lanes[next].pop_front();
    return command;
}

QString clsQueue::Front() const {
    const int next = nextLane();
    return next < 0 ? QString() : m_lanes[next].front().command;
}

qint32 clsQueue::Count() const {
    size_t count = 0;
    for (const std::deque<Entry>& entries : m_lanes)
        count += entries.size();
    return static_cast<qint32>(count);
}

bool clsQueue::HasWaiting(qint64 callId, const QString& capCode) const {
    for (const Kind kind : {Kind::First, Kind::Repeat}) {
        const std::deque<Entry>& entries = m_lanes[static_cast<int>(kind)];
        if (std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) {
                return entry.callId == callId && entry.capCode == capCode;
            }))
            return true;
    }
    return false;
}

int clsQueue::Withdraw(qint64 callId) {
    int withdrawn = 0;
    for (const Kind kind : {Kind::First, Kind::Repeat}) {
        std::deque<Entry>& entries = lane(kind);
        const auto from = std::remove_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return entry.callId == callId;
        });
        withdrawn += static_cast<int>(entries.end() - from);
        entries.erase(from, entries.end());
    }
    return withdrawn;
}

QString clsQueue::pokeQueue() const {
    QString text;
    for (const std::deque<Entry>& entries : m_lanes) {
        for (const Entry& entry : entries)
            text += entry.command + QLatin1Char(',');
    }
    return text;
}
