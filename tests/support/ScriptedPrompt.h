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
        return next(yesNoAnswers, yesNoAnswer);
    }
    Answer askYesNoCancel(const QString& title, const QString& text) override {
        questions << title + "|" + text;
        return next(yesNoAnswers, yesNoAnswer);
    }
    QString input(const QString& title, const QString& prompt,
                  const QString& defaultText) override {
        inputs << title + "|" + prompt + "|" + defaultText;
        return next(inputAnswers, QString());
    }
    QString inputPassword(const QString& title, const QString& prompt) override {
        passwordInputs << title + "|" + prompt;
        return next(inputAnswers, QString());
    }
    QString openFileName(const QString& title, const QString& startPath,
                         const QString& filter) override {
        fileDialogs << title + "|" + startPath + "|" + filter;
        return next(fileAnswers, QString());
    }
    QString saveFileName(const QString& title, const QString& startPath,
                         const QString& filter) override {
        fileDialogs << title + "|" + startPath + "|" + filter;
        return next(fileAnswers, QString());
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
    QStringList passwordInputs;
    QStringList fileDialogs;
    // Input and password boxes take their answers from inputAnswers in turn (empty: cancelled).
    std::deque<QString> inputAnswers;
    // Each question takes the next of yesNoAnswers; when none is left, yesNoAnswer.
    std::deque<Answer> yesNoAnswers;
    Answer yesNoAnswer = Answer::No;
    // File dialogs take theirs from fileAnswers (empty: cancelled).
    std::deque<QString> fileAnswers;
    int beeps = 0;

private:
    template <class T> static T next(std::deque<T>& answers, T fallback) {
        if (answers.empty())
            return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
