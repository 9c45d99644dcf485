#pragma once

#include <QString>

// velmora --demo: the windowed program on a demo home of its own, in the user's data folder, with
// the simulated DSD and pager unit linked by the program itself and shown in the simulator
// window. The configured database, the per-user store of the real program and the real serial
// ports are never touched.
class DemoProgram {
public:
    // Needs the running QApplication, before anything has used the per-user store. Returns the
    // process's exit status.
    int run();

    // The demo's folder: its database, its Backup folder and its own per-user store.
    static QString folder();

private:
    // The demo database, made and filled on first use; false when it cannot be opened.
    bool openDatabase(const QString& path);

    QString m_error;
};
