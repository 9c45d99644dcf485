#include "MessageBoxReporter.h"

#include "UserPrompt.h"

void MessageBoxReporter::reportError(const QString& title, const QString& text) {
    m_prompt.message(title, text, UserPrompt::Icon::Critical);
}
