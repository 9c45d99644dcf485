#pragma once

#include <QString>

class QWidget;

// The message, input and file boxes of the shell and the screens. The program shows real boxes;
// tests script the answers, so every path of a window can run without a person.
class UserPrompt {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~UserPrompt() = default;

    // A box with an OK button.
    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    // A Yes/No question with No as the default button.
    virtual Answer askYesNo(const QString& title, const QString& text) = 0;
    // A Yes/No/Cancel question with Cancel as the default button.
    virtual Answer askYesNoCancel(const QString& title, const QString& text) = 0;
    // The typed text, or the empty text when the box is cancelled.
    virtual QString input(const QString& title, const QString& prompt,
                          const QString& defaultText) = 0;
    // As input, but what is typed is masked.
    virtual QString inputPassword(const QString& title, const QString& prompt) = 0;
    // The chosen file's full path, or the empty text when the dialog is cancelled. The filter is
    // Qt's ("CSV files (*.csv);;All files (*)").
    virtual QString openFileName(const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
    virtual void beep() = 0;
};
