#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

struct GroupSettings;

// Connections to the care group's central PostgreSQL database (QtSql's QPSQL driver). A failure
// to connect throws DatabaseError with the server's own words.
namespace CentralConnection {

// Seconds a connection attempt may take before it counts as failed: the copy retries later.
constexpr int ConnectTimeoutSeconds = 5;

// Seconds one statement of a home's copy may take, waiting for a lock included, before the
// server cancels it: a server that takes a statement and never answers cannot hold the copy for
// ever; the copy tries again at its next turn.
constexpr int StatementTimeoutSeconds = 30;

// As this home's settings say; the password is read from the settings' password file. Its
// statements are cancelled after statementTimeoutMs.
QSqlDatabase open(const GroupSettings& settings, const QString& connectionName,
                  int statementTimeoutMs = StatementTimeoutSeconds * 1000);
// From a libpq connection text ("host=… port=… dbname=… user=…", values with spaces in single
// quotes), as the tools take it.
QSqlDatabase open(const QString& connInfo, const QString& connectionName);

// Closes and forgets a connection made here.
void close(const QString& connectionName);

// A failure in the few words the status bar shows ("connection refused").
QString cause(const QString& serverMessage);

// The driver's text of a failure: the server's message without Qt's wrapping.
QString message(const QSqlError& error);

// Runs one statement with its values bound, read forward only; throws DatabaseError with the
// server's message when it cannot be prepared or run.
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

} // namespace CentralConnection
