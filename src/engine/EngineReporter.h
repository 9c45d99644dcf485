#pragma once

#include <QString>

// Where the engine reports a failure the user must see: a message box in the windowed program,
// standard error in the headless host.
class EngineReporter {
public:
    virtual ~EngineReporter() = default;
    virtual void reportError(const QString& title, const QString& text) = 0;
};
