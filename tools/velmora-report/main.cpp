// velmora-report: writes any report to a file, for scheduled jobs on the headless box.
#include "CallPointFilter.h"
#include "CentralConnection.h"
#include "Database.h"
#include "DatabaseError.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportExportError.h"
#include "ReportFileExport.h"
#include "ToolCommandLine.h"
#include "rptActivityDetail.h"
#include "rptActivityOverview.h"
#include "rptGroupResponse.h"
#include "rptListCallPoints.h"
#include "rptPagerGroupCallPoints.h"
#include "rptResponseTimes.h"

#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

// A refused request: its message, and the exit status that says what kind of refusal it was.
struct Refusal {
    QString message;
    int status;
};

QDateTime timeOption(const ToolCommandLine& args, const QString& name) {
    const QDateTime value =
        QDateTime::fromString(args.value(name).trimmed(), "yyyy-MM-dd HH:mm:ss");
    if (!value.isValid())
        throw Refusal{"--" + name + " must be a date and time as \"yyyy-MM-dd HH:mm:ss\".", 2};
    return value;
}

qint32 idOption(const ToolCommandLine& args, const QString& name) {
    bool ok = false;
    const qint32 id = args.value(name).trimmed().toInt(&ok);
    if (!ok || id <= 0)
        throw Refusal{"--" + name + " must be a positive whole number.", 2};
    return id;
}

ActivityPeriod periodOptions(const ToolCommandLine& args) {
    ActivityPeriod period{timeOption(args, "from"), timeOption(args, "to"), {}};
    if (period.from > period.to)
        throw Refusal{"--from is after --to.", 2};
    const CallPointFilter filter(args.value("callpoints"));
    if (!filter.isValid())
        throw Refusal{filter.error(), 2};
    period.callPointCodes = filter.codes();
    return period;
}

std::unique_ptr<ReportLayout> layoutFor(const ToolCommandLine& args, const QSqlDatabase& db) {
    const QString report = args.value("report");
    if (args.isSet("home") && !(args.isSet("pg") && report == "response"))
        throw Refusal{"--home names a home of the care group for --report response: give --pg.", 2};
    if (report == "overview")
        return std::make_unique<rptActivityOverview>(periodOptions(args));
    if (report == "response" && args.isSet("pg")) {
        if (args.value("home").trimmed().isEmpty())
            throw Refusal{"--report response from the central database needs --home.", 2};
        return std::make_unique<rptResponseTimes>(
            rptResponseTimes::fromGroup(db, args.value("home"), periodOptions(args)));
    }
    if (report == "response")
        return std::make_unique<rptResponseTimes>(
            *rptResponseTimes::fromLog(db, periodOptions(args)));
    if (report == "group-response") {
        if (!args.isSet("pg"))
            throw Refusal{"--report group-response reads the central database: give --pg.", 2};
        const QDateTime from = timeOption(args, "from");
        const QDateTime to = timeOption(args, "to");
        if (from > to)
            throw Refusal{"--from is after --to.", 2};
        QStringList homes;
        for (const QString& home : args.value("homes").split(',', Qt::SkipEmptyParts))
            homes << home.trimmed();
        return std::make_unique<rptGroupResponse>(from, to, homes);
    }
    if (args.isSet("pg"))
        throw Refusal{"Only --report response and group-response read the central database.", 2};
    if (report == "detail")
        return std::make_unique<rptActivityDetail>(idOption(args, "trans"));
    if (report == "callpoints")
        return std::make_unique<rptListCallPoints>(args.isSet("without-group"));
    if (report == "group")
        return std::make_unique<rptPagerGroupCallPoints>(
            rptPagerGroupCallPoints::forGroup(db, idOption(args, "group")));
    throw Refusal{"--report must be overview, response, detail, callpoints, group or "
                  "group-response.",
                  2};
}

int run(const ToolCommandLine& args) {
    if (args.isSet("db") == args.isSet("pg") || !args.isSet("out") || !args.isSet("report"))
        return args.usageError("--out, --report and one of --db and --pg are needed.");
    const QString fileName = args.value("out").trimmed();
    const std::unique_ptr<ReportExporter> exporter = ReportFileExport::exporterFor(fileName);
    if (!exporter)
        throw Refusal{"Invalid File Name", 2};
    const QSqlDatabase db = args.isSet("pg")
                                ? CentralConnection::open(args.value("pg"), "velmora-report")
                                : Database::open(args.value("db"), "velmora-report");
    const std::unique_ptr<ReportLayout> layout = layoutFor(args, db);
    // A layout made from figures has read what it needs and has no query of its own.
    const ReportQuery query = layout->query();
    const std::optional<ReportData> rows =
        query.sql.isEmpty() ? ReportData() : ReportData::fetch(db, query);
    const ReportDocument document = ReportEngine::run(*layout, *rows, QDateTime::currentDateTime());
    ReportFileExport::write(*exporter, document, fileName);
    out << "Your report has been saved to " << fileName << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Reports are drawn, never shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ToolCommandLine args("velmora-report", "Writes any Velmora report to a file, for scheduled "
                                           "jobs on the box without a screen.");
    args.addUsage("--db PATH --out FILE --report overview --from \"yyyy-MM-dd HH:mm:ss\" --to "
                  "\"yyyy-MM-dd HH:mm:ss\" [--callpoints 1,3,15]");
    args.addUsage("--db PATH --out FILE --report response --from \"yyyy-MM-dd HH:mm:ss\" --to "
                  "\"yyyy-MM-dd HH:mm:ss\" [--callpoints 1,3,15]");
    args.addUsage("--db PATH --out FILE --report detail --trans ID");
    args.addUsage("--db PATH --out FILE --report callpoints [--without-group]");
    args.addUsage("--db PATH --out FILE --report group --group ID");
    args.addUsage("--pg CONNINFO --out FILE --report group-response --from TIME --to TIME "
                  "[--homes \"Rosewood,Elm House\"]");
    args.addUsage("--pg CONNINFO --out FILE --report response --home NAME --from TIME --to TIME "
                  "[--callpoints 1,3,15]");
    args.setDescription("The format follows FILE's ending: .pdf .rtf .txt .xls .htm .tif. The "
                        "report is written under a temporary name first, so a failed run never "
                        "leaves half a report under FILE.");
    args.addOptions(
        {{"db", "The database file.", "PATH"},
         {"out", "The file to write.", "FILE"},
         {"report", "overview, response, detail, callpoints, group or group-response.", "NAME"},
         {"from", "First call start of the overview or response times.", "TIME"},
         {"to", "Last call start of the overview or response times.", "TIME"},
         {"callpoints", "Call point numbers of the overview or response times.", "LIST"},
         {"trans", "The call (TransID) of the detail report.", "ID"},
         {"without-group", "Only call points in no pager group."},
         {"group", "The pager group (ID) of the group report.", "ID"},
         {"pg", "The care group's central database (libpq text), for group-response and response.",
          "CONNINFO"},
         {"homes", "Home names of the group-response report.", "LIST"},
         {"home", "The home of a response report from the central database.", "NAME"}});
    args.addExitStatus(0, "The report was written to FILE.");
    args.addExitStatus(1, "The database could not be read or the file could not be written; the "
                          "reason is printed on standard error.");
    args.addExitStatus(2, "Also when a value is refused: a time, a list of call points, an ID, a "
                          "report name or a file name (\"Invalid File Name\").");
    if (const auto status = args.parse(app.arguments().mid(1)))
        return *status;
    try {
        return run(args);
    } catch (const Refusal& refusal) {
        err << "velmora-report: " << refusal.message << "\n";
        return refusal.status;
    } catch (const DatabaseError& e) {
        err << "velmora-report: " << e.message() << "\n";
        return 1;
    } catch (const ReportExportError& e) {
        err << "velmora-report: " << e.message() << "\n";
        return 1;
    }
}
