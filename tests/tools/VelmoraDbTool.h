#pragma once

#include <QString>
#include <QStringList>

// What one run of the velmora-db tool gave back.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs the built velmora-db tool with these arguments and waits for it to finish.
ToolRun velmoraDb(const QStringList& args);
