#pragma once

#include <QString>
#include <QStringList>

// The paging engine without windows: start-up as the windowed program does it, without its
// dialogs, then the engine on the real clock, serial lines and sound until SIGINT or SIGTERM.
// Debug mode is on and every debug line goes to standard output as it is written.
class HeadlessHost {
public:
    // The arguments after the program name. Returns the process's exit status.
    int run(const QStringList& arguments);

private:
    QString databasePath(const QStringList& arguments) const;
};
