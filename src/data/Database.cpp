#include "Database.h"

#include "DatabaseError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <sqlite3.h>

namespace Database {

namespace {

QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text() + " (" + sql + ")");
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(query.lastError().text() + " (" + sql + ")");
    return query;
}

void pragma(const QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DatabaseError(query.lastError().text() + " (" + statement + ")");
    query.finish();
}

} // namespace

QSqlDatabase open(const QString& path, const QString& connectionName) {
    if (!QFileInfo::exists(path))
        throw DatabaseError("The database file " + path + " does not exist.");
    const QString name =
        connectionName.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : connectionName;
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError("The database " + path + " could not be opened: " + error);
    }
    try {
        // Reading the schema proves the file is a database before anything is changed.
        scalar(db, "SELECT count(*) FROM sqlite_master");
        pragma(db, "PRAGMA journal_mode=WAL");
        pragma(db, "PRAGMA synchronous=FULL");
    } catch (const DatabaseError& e) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError("The file " + path + " is not a usable database: " + e.message());
    }
    return db;
}

QSqlDatabase openReadOnly(const QString& path, const QString& connectionName) {
    if (!QFileInfo::exists(path))
        throw DatabaseError("The database file " + path + " does not exist.");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000");
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError("The database " + path + " could not be opened: " + error);
    }
    return db;
}

void createSchema(const QSqlDatabase& db) {
    QFile file(":/schema/schema.sql");
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError("The schema of the database is missing from the program.");
    const QString text = QString::fromUtf8(file.readAll());
    QString statement;
    for (const QString& line : text.split('\n')) {
        if (line.trimmed().startsWith("--"))
            continue;
        statement += line + '\n';
        if (line.trimmed().endsWith(';')) {
            execute(db, statement.trimmed());
            statement.clear();
        }
    }
}

void createFile(const QString& path) {
    if (QFileInfo::exists(path))
        throw DatabaseError("The file " + path + " already exists; it is left as it is.");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw DatabaseError("The file " + path + " could not be created: " + file.errorString());
    }
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = open(path, name);
        db.transaction();
        try {
            createSchema(db);
        } catch (...) {
            db.rollback();
            throw;
        }
        if (!db.commit())
            throw DatabaseError(db.lastError().text());
        db.close();
    } catch (const DatabaseError&) {
        QSqlDatabase::removeDatabase(name);
        QFile::remove(path);
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery query = prepared(db, sql, params);
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery query = prepared(db, sql, params);
    QVariant result;
    if (query.next())
        result = query.value(0);
    query.finish();
    return result;
}

int columnCount(const QSqlDatabase& db, const QString& table) {
    return scalar(db, "SELECT count(*) FROM pragma_table_info(?)", {table}).toInt();
}

bool tableExists(const QSqlDatabase& db, const QString& table) {
    return scalar(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {table})
               .toInt() > 0;
}

bool columnExists(const QSqlDatabase& db, const QString& table, const QString& column) {
    return scalar(db, "SELECT count(*) FROM pragma_table_info(?) WHERE name = ?", {table, column})
               .toInt() > 0;
}

sqlite3* handle(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DatabaseError("The connection is not an SQLite connection.");
    return *static_cast<sqlite3* const*>(v.data());
}

} // namespace Database
