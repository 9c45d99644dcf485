#pragma once

#include "UserPrompt.h"

#include <QStringList>

#include <deque>

// Answers the boxes from a script and keeps what each box said.
class ScriptedPrompt : public UserPrompt {
public:
    struct Shown {
        QString title;
        QString text;
        Icon icon;
    };

    void message(const QString& title, const QString& text, Icon icon) override {
        messages.push_back({title, text, icon});
    }
    Answer askYesNo(const QString& title, const QString& text) override {
        questions << title + "|" + text;
        return yesNoAnswer;
    }
    QString input(const QString& title, const QString& prompt,
                  const QString& defaultText) override {
        inputs << title + "|" + prompt + "|" + defaultText;
        if (inputAnswers.empty())
            return {};
        QString answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }
    void beep() override { ++beeps; }

    QStringList messageTexts() const {
        QStringList texts;
        for (const Shown& shown : messages)
            texts << shown.text;
        return texts;
    }

    std::vector<Shown> messages;
    QStringList questions;
    QStringList inputs;
    std::deque<QString> inputAnswers;
    Answer yesNoAnswer = Answer::No;
    int beeps = 0;
};
