#pragma once

#include <QString>

#include <functional>

// Where an engine object writes its debug lines (the program's debug log, or a test's list).
// An empty sink writes nothing.
using DebugSink = std::function<void(const QString& text)>;
