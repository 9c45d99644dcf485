#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// SQLite's online backup between database files and into the open shared connection: the copy is
// a consistent database even while another connection writes, and a file being replaced is never
// copied over byte by byte.
class OnlineBackup {
public:
    // Copies `source` into `destination`, which is replaced only once the copy is complete: on
    // failure the destination is as it was.
    bool copyFile(const QString& source, const QString& destination);
    // Replaces the content of the open connection `destination` with the database `source`, in
    // one step: on failure the connection's database is as it was.
    bool copyInto(const QString& source, const QSqlDatabase& destination);

    // True when `file` is the database file `database` or one of the files SQLite keeps beside
    // it (-wal, -shm, -journal), whether they exist yet or not: a copy there would destroy it.
    static bool isFileOf(const QString& database, const QString& file);

    // Why the last copy failed: SQLite's or the system's error number and text.
    int errorNumber() const { return m_errorNumber; }
    QString errorText() const { return m_errorText; }

private:
    bool copyPages(sqlite3* from, sqlite3* to);
    bool fail(sqlite3* db, int code);
    bool failWithSystemError(int code);

    int m_errorNumber = 0;
    QString m_errorText;
};
