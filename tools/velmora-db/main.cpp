// velmora-db: creates, upgrades, checks and backs up a Velmora database file.
#include "Database.h"
#include "DatabaseError.h"
#include "OnlineBackup.h"
#include "UpgradeDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

int usage() {
    err << "Usage: velmora-db create PATH | upgrade PATH | check PATH | backup PATH FILE\n"
           "  create   writes a new database with the current schema (never over a file)\n"
           "  upgrade  takes an existing database to the current schema version\n"
           "  check    runs the integrity check and prints the version and row counts\n"
           "  backup   copies the database into FILE while the program runs (online backup)\n";
    err.flush();
    return 2;
}

int fail(const QString& message) {
    err << "velmora-db: " << message << "\n";
    err.flush();
    return 1;
}

QVariant storedVersion(const QSqlDatabase& db) {
    if (!Database::columnExists(db, "Settings", "DatabaseVersion"))
        return QVariant();
    return Database::scalar(db, "SELECT DatabaseVersion FROM Settings LIMIT 1");
}

int check(const QSqlDatabase& db) {
    QStringList problems;
    {
        QSqlQuery query(db);
        query.exec("PRAGMA integrity_check");
        while (query.next())
            problems << query.value(0).toString();
    }
    const bool intact = problems == QStringList{"ok"};
    out << "integrity " << (intact ? "ok" : problems.join("; ")) << "\n";
    const QVariant version = storedVersion(db);
    if (Database::scalar(db, "SELECT count(*) FROM Settings").toInt() == 0)
        out << "version none (no settings row)\n";
    else
        out << "version " << (version.isNull() ? 0 : version.toInt()) << "\n";
    QStringList tables;
    {
        QSqlQuery query(db);
        query.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                   "ORDER BY name");
        while (query.next())
            tables << query.value(0).toString();
    }
    for (const QString& table : tables)
        out << "table " << table << " rows "
            << Database::scalar(db, "SELECT count(*) FROM \"" + table + "\"").toLongLong() << "\n";
    out.flush();
    return intact ? 0 : 1;
}

// A copy that is a consistent database even while the program writes to the source; FILE is
// replaced only once the copy is complete.
int backup(const QString& path, const QString& file) {
    if (!QFileInfo(path).isFile())
        return fail("The database file " + path + " does not exist.");
    OnlineBackup copy;
    if (!copy.copyFile(path, file))
        return fail(QString("The backup into %1 failed: error %2 - %3")
                        .arg(file)
                        .arg(copy.errorNumber())
                        .arg(copy.errorText()));
    out << "backed up " << path << " to " << file << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "backup")
        return backup(args[1], args[2]);
    if (args.size() != 2)
        return usage();
    const QString command = args[0];
    const QString path = args[1];

    try {
        if (command == "create") {
            Database::createFile(path);
            out << "created " << path << " (version " << CurrentDatabaseVersion << ")\n";
            return 0;
        }
        if (command != "upgrade" && command != "check")
            return usage();
        if (!QFileInfo(path).isFile())
            return fail("The database file " + path + " does not exist.");
        int result = 0;
        {
            QSqlDatabase db = Database::open(path, "velmora-db");
            if (command == "upgrade") {
                const int version = UpgradeDatabase(db);
                out << "version " << version << "\n";
            } else {
                result = check(db);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("velmora-db");
        return result;
    } catch (const DatabaseError& e) {
        return fail(e.message());
    }
}
