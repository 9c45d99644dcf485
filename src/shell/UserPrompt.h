#pragma once

#include <QString>

class QWidget;

// The message and input boxes of the shell. The program shows real boxes; tests script the
// answers, so every path of start-up and of the main window can run without a person.
class UserPrompt {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Answer { Ok, Yes, No };

    virtual ~UserPrompt() = default;

    // A box with an OK button.
    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    // A Yes/No question with No as the default button.
    virtual Answer askYesNo(const QString& title, const QString& text) = 0;
    // The typed text, or the empty text when the box is cancelled.
    virtual QString input(const QString& title, const QString& prompt,
                          const QString& defaultText) = 0;
    virtual void beep() = 0;
};
