// velmora-group: creates, upgrades and checks a care group's central database, and adds the
// login roles of its homes and report readers.
#include "CentralConnection.h"
#include "CentralSchema.h"
#include "Database.h"
#include "DatabaseError.h"
#include "GroupCopier.h"
#include "ToolCommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

// Everything the tool accepts, for the parser, --help and the manual page.
void declare(ToolCommandLine& commandLine) {
    commandLine.setDescription(
        "CONNINFO is a libpq connection text, for example \"host=db.example port=5432 "
        "dbname=velmora user=postgres\".");
    commandLine.addCommand("init --pg=CONNINFO", "Creates the central schema and the roles "
                                                 "velmora_home and velmora_reader.");
    commandLine.addCommand("upgrade --pg=CONNINFO",
                           "Takes the central schema to this program's version.");
    commandLine.addCommand("check --pg=CONNINFO", "Prints the version and whatever is missing.");
    commandLine.addCommand("add-home --pg=CONNINFO --role=NAME --password-file=FILE",
                           "A login role for one home: it may write only its own home's rows.");
    commandLine.addCommand("add-reader --pg=CONNINFO --role=NAME --password-file=FILE",
                           "A login role for reports: it may read every home and write nothing.");
    commandLine.addCommand("copy --db=PATH",
                           "Copies what a home database has not yet copied to its group, now "
                           "(the program does this by itself while it runs).");
    commandLine.addOptions(
        {{"db", "A home's database file (copy).", "PATH"},
         {"pg", "The central database (libpq connection text).", "CONNINFO"},
         {"role", "The login role to add.", "NAME"},
         {"password-file", "A file whose first line is the role's password.", "FILE"}});
    commandLine.addExitStatus(0, "The command was done.");
    commandLine.addExitStatus(1, "The database could not be reached or changed, or check found "
                                 "something missing; the reason is printed.");
}

int run(const ToolCommandLine& args) {
    const QStringList positional = args.positionalArguments();
    if (positional == QStringList{"copy"} && args.isSet("db")) {
        const GroupCopyStatus status =
            GroupCopier::copyHome(Database::open(args.value("db"), "velmora-group-home"));
        out << status.text() << "\n";
        return 0;
    }
    if (!args.isSet("pg"))
        return args.usageError("--pg is needed.");
    const QString command = positional.first();
    const QSqlDatabase db = CentralConnection::open(args.value("pg"), "velmora-group");
    if (command == "init") {
        CentralSchema::init(db);
        out << "created the central schema (version " << CentralSchema::CurrentVersion << ")\n";
        return 0;
    }
    if (command == "upgrade") {
        out << "version " << CentralSchema::upgrade(db) << "\n";
        return 0;
    }
    if (command == "check") {
        const QStringList problems = CentralSchema::check(db);
        out << "version " << CentralSchema::version(db) << "\n";
        for (const QString& problem : problems)
            out << problem << "\n";
        return problems.isEmpty() ? 0 : 1;
    }
    if ((command == "add-home" || command == "add-reader") && args.isSet("role") &&
        args.isSet("password-file")) {
        QFile file(args.value("password-file"));
        if (!file.open(QIODevice::ReadOnly))
            throw DatabaseError("The password file " + file.fileName() +
                                " cannot be read: " + file.errorString());
        CentralSchema::createLoginRole(db, args.value("role"),
                                       QString::fromUtf8(file.readLine()).trimmed(),
                                       command == "add-reader");
        out << "created the role " << args.value("role") << "\n";
        return 0;
    }
    return args.usageError("The command takes: --pg, --role and --password-file.");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ToolCommandLine args("velmora-group", "Creates, upgrades and checks a care group's central "
                                          "database, and adds the login roles of its homes and "
                                          "report readers.");
    declare(args);
    if (const auto status = args.parse(app.arguments().mid(1)))
        return *status;
    int status = 0;
    try {
        status = run(args);
    } catch (const DatabaseError& e) {
        err << "velmora-group: " << e.message() << "\n";
        status = 1;
    }
    CentralConnection::close("velmora-group");
    QSqlDatabase::removeDatabase("velmora-group-home");
    return status;
}
