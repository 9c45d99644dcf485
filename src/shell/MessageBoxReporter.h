#pragma once

#include "EngineReporter.h"

class UserPrompt;

// The engine's failures as message boxes with the critical icon.
class MessageBoxReporter : public EngineReporter {
public:
    explicit MessageBoxReporter(UserPrompt& prompt) : m_prompt(prompt) {}
    void reportError(const QString& title, const QString& text) override;

private:
    UserPrompt& m_prompt;
};
