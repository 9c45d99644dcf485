#pragma once

#include "UserPrompt.h"

#include <QString>

#include <optional>

// Asks for a new password twice ("Enter the new <what> password", then "... again"); none when
// either box is left empty or cancelled, or when the two differ (then after saying so).
std::optional<QString> askNewPassword(UserPrompt& prompt, const QString& title,
                                      const QString& what);
