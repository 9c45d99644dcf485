// velmora-group: creates, upgrades and checks a care group's central database, and adds the
// login roles of its homes and report readers.
#include "CentralConnection.h"
#include "CentralSchema.h"
#include "Database.h"
#include "DatabaseError.h"
#include "GroupCopier.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

const char* const Usage =
    "Usage: velmora-group init|upgrade|check --pg CONNINFO\n"
    "       velmora-group add-home|add-reader --pg CONNINFO --role NAME --password-file FILE\n"
    "       velmora-group copy --db PATH\n"
    "  CONNINFO is a libpq connection text, for example \"host=db.example port=5432 "
    "dbname=velmora user=postgres\"\n"
    "  init        creates the central schema and the roles velmora_home and velmora_reader\n"
    "  upgrade     takes the central schema to this program's version\n"
    "  check       prints the version and whatever is missing; exit status 1 when anything is\n"
    "  add-home    a login role for one home: it may write only its own home's rows\n"
    "  add-reader  a login role for reports: it may read every home and write nothing\n"
    "  copy        copies what a home database has not yet copied to its group, now (the\n"
    "              program does this by itself while it runs)\n";

int run(const QCommandLineParser& args) {
    const QStringList positional = args.positionalArguments();
    if (positional == QStringList{"copy"} && args.isSet("db")) {
        const GroupCopyStatus status =
            GroupCopier::copyHome(Database::open(args.value("db"), "velmora-group-home"));
        out << status.text() << "\n";
        return 0;
    }
    if (positional.size() != 1 || !args.isSet("pg")) {
        err << Usage;
        return 2;
    }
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
    err << Usage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addOptions({{"db", "A home's database file (copy).", "PATH"},
                     {"pg", "The central database (libpq connection text).", "CONNINFO"},
                     {"role", "The login role to add.", "NAME"},
                     {"password-file", "A file whose first line is the role's password.", "FILE"}});
    args.addPositionalArgument("command", "init, upgrade, check, add-home, add-reader or copy");
    if (!args.parse(app.arguments())) {
        err << "velmora-group: " << args.errorText() << "\n" << Usage;
        return 2;
    }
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
