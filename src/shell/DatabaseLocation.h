#pragma once

#include <QString>

// Where the program keeps its database. `--db PATH` names it outright. Otherwise a program in a
// folder it may write (the build, a portable copy) keeps it beside itself, as it always did; an
// installed program (a folder it cannot write, or the folder it was built to be installed in)
// keeps it in the user's data folder, where the first start creates it with the current schema.
// Backups go into the Backup folder beside the database either way.
class DatabaseLocation {
public:
    static const QString FileName;

    // `explicitPath` is the value of --db, empty without it.
    DatabaseLocation(const QString& explicitPath, const QString& programFolder,
                     bool programFolderWritable, const QString& userDataFolder);

    QString path() const { return m_path; }
    // True when the database belongs in the user's data folder.
    bool isInUserDataFolder() const { return m_inUserDataFolder; }
    // Creates the user's data folder and a database with the current schema there, unless the
    // database lives elsewhere or already exists. Throws DatabaseError when it cannot.
    void createIfMissing() const;

    // $XDG_DATA_HOME/Velmora, that is ~/.local/share/Velmora.
    static QString userDataFolder();
    // False for a folder this process cannot write and for the folder the program is installed
    // in, which even root must not fill with databases.
    static bool isWritableProgramFolder(const QString& folder);
    // The folder the build installs the programs in.
    static QString installedProgramFolder();

private:
    QString m_path;
    bool m_inUserDataFolder = false;
};
