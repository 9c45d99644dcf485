#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class Clock;
class PagingEngine;
class UserPrompt;

// Puts a backup from the Backup folder in the place of the running database. The backup is
// checked first and the current database kept as a backup of its own; the engine pauses, the
// backup replaces the database through SQLite's online backup on the open connection, is upgraded
// when older, and the engine reloads everything and goes on. The calls that were open go on
// paging on the restored data; only once the backup is in place are they closed in the kept
// database.
class DatabaseRestore {
public:
    DatabaseRestore(UserPrompt& prompt, PagingEngine& engine, const QSqlDatabase& db,
                    const Clock& clock);

    // True when the backup was restored.
    bool run(const QString& applicationFolder);

    // The name the current database is kept under before a restore.
    static QString keptName(const QDateTime& now);

private:
    // Replaces the database by the checked backup; false with the user told why, and the
    // database then as it was.
    bool replaceDatabase(const QString& backup, const QString& kept);
    // The calls that were open end, in the database kept, at the moment it was replaced.
    void closeInKept(const QString& kept, const QList<qint32>& openCalls);
    void fail(const QString& text);

    UserPrompt& m_prompt;
    PagingEngine& m_engine;
    QSqlDatabase m_db;
    const Clock& m_clock;
};
