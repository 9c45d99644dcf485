#include "NewPasswordPrompt.h"

std::optional<QString> askNewPassword(UserPrompt& prompt, const QString& title,
                                      const QString& what) {
    const QString password = prompt.inputPassword(title, "Enter the new " + what + " password");
    if (password.trimmed().isEmpty())
        return std::nullopt;
    const QString confirmed =
        prompt.inputPassword(title, "Enter the new " + what + " password again");
    if (confirmed.isEmpty())
        return std::nullopt;
    if (confirmed != password) {
        prompt.message(title,
                       QStringLiteral("The passwords did not match. Please reenter the password."),
                       UserPrompt::Icon::Information);
        return std::nullopt;
    }
    return password;
}
