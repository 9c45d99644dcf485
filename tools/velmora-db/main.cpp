// velmora-db: creates, upgrades, checks and backs up a Velmora database file.
#include "CallPointsCsv.h"
#include "CsvFileError.h"
#include "Database.h"
#include "DatabaseError.h"
#include "GroupSettings.h"
#include "OnlineBackup.h"
#include "ResidentsCsv.h"
#include "ToolCommandLine.h"
#include "UpgradeDatabase.h"
#include "clsCallpoints.h"
#include "clsResidents.h"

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

// What the call log says of its pages and calls: rows from before the page states (sent when
// logged), waiting, left, never left; and the closed calls with and without an elapsed length.
void checkPageStates(const QSqlDatabase& db) {
    if (!Database::columnExists(db, "CallTransactionPagers", "PageState"))
        return;
    const auto count = [&](const QString& sql) { return Database::scalar(db, sql).toLongLong(); };
    out << "pages logged before page states "
        << count("SELECT count(*) FROM CallTransactionPagers WHERE PageState IS NULL") << "\n";
    out << "pages waiting "
        << count("SELECT count(*) FROM CallTransactionPagers WHERE PageState = 0") << "\n";
    out << "pages left " << count("SELECT count(*) FROM CallTransactionPagers WHERE PageState = 1")
        << "\n";
    out << "pages never left "
        << count("SELECT count(*) FROM CallTransactionPagers WHERE PageState = 2") << "\n";
    out << "calls closed with duration "
        << count("SELECT count(*) FROM CallTransactions WHERE CallEnd IS NOT NULL AND "
                 "DurationSeconds IS NOT NULL")
        << "\n";
    out << "calls closed without duration "
        << count("SELECT count(*) FROM CallTransactions WHERE CallEnd IS NOT NULL AND "
                 "DurationSeconds IS NULL")
        << "\n";
    out << "calls open " << count("SELECT count(*) FROM CallTransactions WHERE CallEnd IS NULL")
        << "\n";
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
        query.exec(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "ORDER BY name");
        while (query.next())
            tables << query.value(0).toString();
    }
    for (const QString& table : tables)
        out << "table " << table << " rows "
            << Database::scalar(db, "SELECT count(*) FROM \"" + table + "\"").toLongLong() << "\n";
    checkPageStates(db);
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

// Writes or reads the call points CSV file; a bad file changes nothing and names its line.
int callPointsFile(const QString& command, const QString& path, const QString& file) {
    if (!QFileInfo(path).isFile())
        return fail("The database file " + path + " does not exist.");
    int result = 0;
    try {
        QSqlDatabase db = Database::open(path, "velmora-db");
        clsCallpoints callPoints;
        callPoints.Init(db);
        callPoints.Load();
        if (command == "export-callpoints") {
            const int count = CallPointsCsv::exportTo(callPoints, file);
            out << "exported " << count << " call points to " << file << "\n";
        } else {
            const CallPointsCsv::ImportCounts counts =
                CallPointsCsv::apply(callPoints, CallPointsCsv::read(file));
            out << "imported " << counts.added + counts.changed << " call points from " << file
                << ": " << counts.added << " added, " << counts.changed << " updated\n";
        }
        out.flush();
    } catch (const CsvFileError& e) {
        result = fail(e.numberAndText());
    } catch (const DatabaseError& e) {
        result = fail(e.message());
    }
    QSqlDatabase::removeDatabase("velmora-db");
    return result;
}

// Writes or reads the residents CSV file, as the residents window does.
int residentsFile(const QString& command, const QString& path, const QString& file,
                  ResidentsCsv::ImportMode mode) {
    if (!QFileInfo(path).isFile())
        return fail("The database file " + path + " does not exist.");
    int result = 0;
    ResidentsCsv::ImportCounts counts;
    const auto printCounts = [&] {
        out << "imported residents from " << file << ": " << counts.added << " added, "
            << counts.changed << " changed\n";
        out.flush();
    };
    try {
        QSqlDatabase db = Database::open(path, "velmora-db");
        clsResidents residents;
        residents.Init(db);
        residents.Load(-1);
        if (command == "export-residents") {
            const int count = ResidentsCsv::exportTo(residents, file);
            out << "exported " << count << " residents to " << file << "\n";
            out.flush();
        } else {
            ResidentsCsv::importFrom(residents, db, file, mode, counts);
            printCounts();
        }
    } catch (const CsvFileError& e) {
        if (command == "export-residents") {
            result = fail(ResidentsCsv::ExportFailedText + e.numberAndText());
        } else {
            printCounts();
            result = fail(ResidentsCsv::ImportFailedText + e.numberAndText());
        }
    } catch (const DatabaseError& e) {
        result = fail(e.message());
    }
    QSqlDatabase::removeDatabase("velmora-db");
    return result;
}

// Everything the tool accepts, for the parser, --help and the manual page.
void declare(ToolCommandLine& commandLine) {
    commandLine.setDescription(
        "PATH is the database file (Devadod.mdb), FILE the backup or CSV file. The CSV files are "
        "those of the residents and call points windows: UTF-8, a field with a comma, quote or "
        "line break in double quotes; older Windows-1252 files are read too.");
    commandLine.addCommand("create PATH",
                           "Writes a new database with the current schema; never over a file.");
    commandLine.addCommand("upgrade PATH", "Takes an existing database to the current schema "
                                           "version; the last line printed is \"version N\".");
    commandLine.addCommand("check PATH", "Runs the integrity check and prints the schema version "
                                         "and the row count of every table.");
    commandLine.addCommand("backup PATH FILE",
                           "Copies the database into FILE while the program runs (online "
                           "backup); FILE is replaced only once the copy is complete.");
    commandLine.addCommand("export-callpoints PATH FILE",
                           "Writes every call point to the CSV file FILE.");
    commandLine.addCommand("import-callpoints PATH FILE",
                           "Adds FILE's new call points and updates the others. A bad line or a "
                           "number met twice stops it, and then nothing is imported.");
    commandLine.addCommand("export-residents PATH FILE",
                           "Writes every resident to the CSV file FILE.");
    commandLine.addCommand(
        "import-residents PATH FILE --bulk|--modify",
        "--bulk adds every line of FILE as a new resident, numbered on from the first line's ID; "
        "--modify changes the residents whose IDs are in FILE and adds the others. A bad line "
        "stops the import there; the lines before it stay imported.");
    commandLine.addCommand(
        "group-configure PATH --host=HOST --port=PORT --database=NAME --user=ROLE "
        "--password-file=FILE --tls=MODE --home-name=NAME --share-names=yes|no --off",
        "Sets the care group's central PostgreSQL database that the home's call log is copied "
        "to, over what the database holds now; --off stops the copy.");
    commandLine.addOptions(
        {{"bulk", "With import-residents: every line is a new resident."},
         {"modify", "With import-residents: known IDs are changed, the others added."},
         {"host", "With group-configure: the central server's host name.", "HOST"},
         {"port", "With group-configure: its port (5432).", "PORT"},
         {"database", "With group-configure: the central database.", "NAME"},
         {"user", "With group-configure: the home's own role.", "ROLE"},
         {"password-file", "With group-configure: the file holding the role's password.", "FILE"},
         {"tls", "With group-configure: the TLS mode (prefer).", "MODE"},
         {"home-name", "With group-configure: the home's name in the group's reports.", "NAME"},
         {"share-names", "With group-configure: share residents' names (yes or no).", "yes|no"},
         {"off", "With group-configure: copy nothing to the group any more."}});
    commandLine.addExitStatus(0, "The command was done.");
    commandLine.addExitStatus(1, "The file is missing, is no usable database or a CSV file "
                                 "could not be read or written, or check found damage; the "
                                 "reason is printed on standard error.");
}

// The group settings from the options, over what the database holds now.
int groupConfigure(const ToolCommandLine& parser, const QString& path) {
    if (!QFileInfo(path).isFile())
        return fail("The database file " + path + " does not exist.");
    int result = 0;
    {
        const QSqlDatabase db = Database::open(path, "velmora-db");
        GroupSettings settings = GroupSettings::load(db);
        if (parser.isSet("off"))
            settings.host.clear();
        const std::pair<const char*, QString*> texts[] = {
            {"host", &settings.host},   {"database", &settings.database},
            {"user", &settings.user},   {"password-file", &settings.passwordFile},
            {"tls", &settings.tlsMode}, {"home-name", &settings.homeName}};
        for (const auto& [option, value] : texts) {
            if (parser.isSet(option))
                *value = parser.value(option);
        }
        bool portOk = true;
        if (parser.isSet("port"))
            settings.port = parser.value("port").toInt(&portOk);
        const QString share = parser.value("share-names");
        if (parser.isSet("share-names") && share != "yes" && share != "no")
            result = fail("--share-names is yes or no.");
        settings.shareResidentNames =
            parser.isSet("share-names") ? share == "yes" : settings.shareResidentNames;
        const QString problem = portOk ? settings.problem() : "The port must be a number.";
        if (result == 0 && !problem.isEmpty())
            result = fail(problem);
        if (result == 0) {
            settings = GroupSettings::store(db, settings);
            if (settings.isConfigured())
                out << "group " << settings.host << ":" << settings.port << "/" << settings.database
                    << " as " << settings.user << ", home \"" << settings.homeName << "\" ("
                    << settings.homeId << ")\n";
            else
                out << "group copy off\n";
        }
    }
    QSqlDatabase::removeDatabase("velmora-db");
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ToolCommandLine commandLine("velmora-db", "Creates, upgrades, checks and backs up a Velmora "
                                              "database file, and imports and exports its CSV "
                                              "files.");
    declare(commandLine);
    if (const auto status = commandLine.parse(app.arguments().mid(1)))
        return *status;
    const QStringList args = commandLine.positionalArguments();
    const QString command = args[0];
    if (command == "group-configure") {
        try {
            return groupConfigure(commandLine, args[1]);
        } catch (const DatabaseError& e) {
            QSqlDatabase::removeDatabase("velmora-db");
            return fail(e.message());
        }
    }
    const bool bulk = commandLine.isSet("bulk");
    if (command == "import-residents" && bulk == commandLine.isSet("modify"))
        return commandLine.usageError("import-residents takes one of --bulk and --modify.");
    if (command != "import-residents" && (bulk || commandLine.isSet("modify")))
        return commandLine.usageError("--bulk and --modify belong to import-residents.");
    if (command == "backup")
        return backup(args[1], args[2]);
    if (command == "export-callpoints" || command == "import-callpoints")
        return callPointsFile(command, args[1], args[2]);
    if (command == "export-residents" || command == "import-residents")
        return residentsFile(command, args[1], args[2],
                             bulk ? ResidentsCsv::ImportMode::Bulk
                                  : ResidentsCsv::ImportMode::Modify);
    const QString path = args[1];

    try {
        if (command == "create") {
            Database::createFile(path);
            out << "created " << path << " (version " << CurrentDatabaseVersion << ")\n";
            return 0;
        }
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
