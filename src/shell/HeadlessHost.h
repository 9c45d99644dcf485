#pragma once

#include <QString>

// The paging engine without windows: start-up as the windowed program does it, without its
// dialogs, then the engine on the real clock, serial lines and sound until SIGINT or SIGTERM.
// Debug mode is on and every debug line goes to standard output as it is written.
class HeadlessHost {
public:
    // `databasePath` is the value of --db, empty without it: then the database is where the
    // windowed program keeps it (DatabaseLocation). Returns the process's exit status.
    int run(const QString& databasePath);
};
