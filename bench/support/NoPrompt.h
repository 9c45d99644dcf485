#pragma once

#include "UserPrompt.h"

// Answers every question with No or Cancel and every file dialog with nothing, so that a
// benchmarked window never waits for a person.
struct NoPrompt : UserPrompt {
    void message(const QString&, const QString&, Icon) override {}
    Answer askYesNo(const QString&, const QString&) override { return Answer::No; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString inputPassword(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};
