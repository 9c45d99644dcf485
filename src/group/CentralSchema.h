#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The care group's central database: its tables, the two group roles and their row-level
// security, created and upgraded step by step like a home's own schema. A failed step throws
// DatabaseError and leaves nothing of itself behind (each step is one transaction).
//
// Every home logs in with a role of its own that is a member of velmora_home: it may read, insert
// and update only the rows of the homes registered under that role. Reports log in with a member
// of velmora_reader, which may only read.
namespace CentralSchema {

constexpr int CurrentVersion = 2;
inline constexpr const char* HomeRole = "velmora_home";
inline constexpr const char* ReaderRole = "velmora_reader";

// 0 when the database holds no central schema.
int version(const QSqlDatabase& db);
// Creates the schema in an empty database; refuses a database that has one.
void init(const QSqlDatabase& db);
// Runs the pending steps; returns the version it ends at. Refuses a database without the schema.
int upgrade(const QSqlDatabase& db);
// What is missing or wrong, one line each; empty when the schema is sound and current.
QStringList check(const QSqlDatabase& db);

// A login role for one home (or, with reader true, for reports), with its password.
void createLoginRole(const QSqlDatabase& db, const QString& role, const QString& password,
                     bool reader = false);

} // namespace CentralSchema
