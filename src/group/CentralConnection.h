#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

struct GroupSettings;

// Connections to the care group's central PostgreSQL database (QtSql's QPSQL driver). A failure
// to connect throws DatabaseError with the server's own words.
namespace CentralConnection {

// Seconds a connection attempt may take before it counts as failed: the copy retries later.
constexpr int ConnectTimeoutSeconds = 5;

// As this home's settings say; the password is read from the settings' password file.
QSqlDatabase open(const GroupSettings& settings, const QString& connectionName);
// From a libpq connection text ("host=… port=… dbname=… user=…", values with spaces in single
// quotes), as the tools take it.
QSqlDatabase open(const QString& connInfo, const QString& connectionName);

// Closes and forgets a connection made here.
void close(const QString& connectionName);

// A failure in the few words the status bar shows ("connection refused").
QString cause(const QString& serverMessage);

// The driver's text of a failure: the server's message without Qt's wrapping.
QString message(const QSqlError& error);

} // namespace CentralConnection
