#pragma once

#include <QDate>
#include <QString>

#include <functional>

class UserPrompt;

// Copies the database in use into a backup file, in the Backup folder beside it, while the
// program runs. The copy goes through SQLite's online backup, so it is a consistent database even
// when the file is in the middle of a write.
class DatabaseBackup {
public:
    // Asks where to save, starting in the folder with the proposed name; the empty text when the
    // user cancels.
    using SaveDialog = std::function<QString(const QString& folder, const QString& proposedName)>;

    DatabaseBackup(UserPrompt& prompt, SaveDialog saveDialog);

    // True when a backup file was written.
    bool run(const QString& databasePath, bool administratorMode, const QDate& today);

    static QString proposedName(const QDate& today);

private:
    void fail(int errorNumber, const QString& errorText);

    UserPrompt& m_prompt;
    SaveDialog m_saveDialog;
};
