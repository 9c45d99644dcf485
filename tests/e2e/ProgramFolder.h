#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A temporary home for one run of the program: its per-user store (DSD on port 5, pager unit on
// port 6), a runtime folder for its instance lock, a folder for the COM<n> links, and a database
// with one call point, Room 12 (0130) of Mary Smith, linked to the group Night staff.
class ProgramFolder {
public:
    ProgramFolder();

    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString comFolder() const { return filePath("com"); }

    // A configured database at `path` whose group pages every `pageInterval` seconds, at most
    // `maximumRepages` times after the first page, to Anna (1001) and, when `withBob`, Bob (1002).
    static void createDatabase(const QString& path, int pageInterval, int maximumRepages,
                               bool withBob);

    // Adds the beds 1 to `count` (call points 0201, 0202, ...) linked to the group, for the runs
    // that need many call points.
    static void addBeds(const QString& path, int count);

    // The environment the program runs in: this folder's store, runtime folder and COM links.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};
