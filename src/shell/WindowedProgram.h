#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

class DialogUserPrompt;
class MDIMain;

// The windowed program from start-up to the tray's exit command, on the real clock, serial lines
// and sound.
class WindowedProgram {
public:
    // Needs the running QApplication. `databasePath` is the value of --db, empty without it.
    // Returns the process's exit status.
    int run(const QString& databasePath);
    // The main window and its engine on an open database until the tray's exit command; the
    // Backup folder is in `folder`. `loaded` runs once the window has loaded.
    int runMainWindow(const QSqlDatabase& db, const QString& folder, DialogUserPrompt& prompt,
                      const std::function<void(MDIMain&)>& loaded = {});
};
