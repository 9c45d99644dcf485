#pragma once

#include "DatabaseError.h"
#include "UserPrompt.h"

#include <QString>

// Runs a window's command and shows its database failure instead of passing it on, so that a
// failed read or write leaves the window working and the paging running: the message, under the
// window's title, is failure followed by the database's own text. Returns whether the command
// ran through.
template <class Command>
bool runShowingDatabaseFailure(UserPrompt& prompt, const QString& windowTitle,
                               const QString& failure, Command command) {
    try {
        command();
        return true;
    } catch (const DatabaseError& e) {
        prompt.message(windowTitle, failure + e.message(), UserPrompt::Icon::Critical);
        return false;
    }
}
