#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

struct sqlite3;

// The one shared connection to the database file, and the few direct operations on it.
namespace Database {

// Opens the file as the shared connection (WAL journal, synchronous FULL so that a logged call
// survives a power cut). The file must already exist; a file that is not a database fails here.
QSqlDatabase open(const QString& path, const QString& connectionName = QString());

// A second, read-only connection to the file for a worker thread: it reads beside the engine's
// writes (WAL) and can never change the home's data.
QSqlDatabase openReadOnly(const QString& path, const QString& connectionName);

// Creates a new database file holding the complete current schema. Refuses an existing file.
void createFile(const QString& path);

// Creates the complete current schema on an empty, open connection.
void createSchema(const QSqlDatabase& db);

// Runs a statement that returns no rows; every value is bound, never concatenated.
// Returns the number of rows affected.
int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// Runs a query and returns the first column of its first row (null when there is no row).
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// The number of columns of a table, 0 when it does not exist.
int columnCount(const QSqlDatabase& db, const QString& table);
bool tableExists(const QSqlDatabase& db, const QString& table);
bool columnExists(const QSqlDatabase& db, const QString& table, const QString& column);

// The C handle behind a Qt SQLite connection, for the online backup and integrity check.
sqlite3* handle(const QSqlDatabase& db);

} // namespace Database
