#pragma once

#include "EngineReporter.h"

#include <QStringList>

// Keeps every failure the engine reports, as the message boxes would show them.
class RecordingReporter : public EngineReporter {
public:
    void reportError(const QString& title, const QString& text) override {
        titles << title;
        texts << text;
    }

    QStringList titles;
    QStringList texts;
};
