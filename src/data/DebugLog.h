#pragma once

#include <QString>
#include <QTime>

#include <functional>

// The debug log: while debug mode is on, each line goes to every attached sink (the debug window,
// the console of the headless host) as "HH:mm:ss - text". While it is off nothing is kept.
class DebugLog {
public:
    using Sink = std::function<void(const QString& line)>;

    static void setDebugMode(bool on);
    static bool debugMode();

    static int addSink(Sink sink);
    static void removeSink(int id);

    // Where the time of each line comes from; the wall clock unless a test sets another.
    static void setTimeSource(std::function<QTime()> source);

    static void write(const QString& text);
};

// Logs one line while debug mode is on; a blank text is never logged.
void WriteDebugLine(const QString& text);
