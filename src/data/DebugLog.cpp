#include "DebugLog.h"

#include <map>

namespace {

struct State {
    bool debugMode = false;
    int nextId = 1;
    std::map<int, DebugLog::Sink> sinks;
    std::function<QTime()> timeSource = [] { return QTime::currentTime(); };
};

State& state() {
    static State s;
    return s;
}

} // namespace

void DebugLog::setDebugMode(bool on) {
    state().debugMode = on;
}

bool DebugLog::debugMode() {
    return state().debugMode;
}

int DebugLog::addSink(Sink sink) {
    const int id = state().nextId++;
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void DebugLog::removeSink(int id) {
    state().sinks.erase(id);
}

void DebugLog::setTimeSource(std::function<QTime()> source) {
    state().timeSource = source ? std::move(source) : [] { return QTime::currentTime(); };
}

void DebugLog::write(const QString& text) {
    State& s = state();
    if (!s.debugMode || text.trimmed().isEmpty())
        return;
    const QString line = s.timeSource().toString("HH:mm:ss") + " - " + text;
    // A sink may detach itself while being called: walk a copy.
    const auto sinks = s.sinks;
    for (const auto& [id, sink] : sinks)
        sink(line);
}

void WriteDebugLine(const QString& text) {
    DebugLog::write(text);
}
