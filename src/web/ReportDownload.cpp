#include "ReportDownload.h"

#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportExportError.h"
#include "ReportFileExport.h"
#include "rptActivityOverview.h"
#include "rptListCallPoints.h"
#include "rptResponseTimes.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The layout the windows show for the request, with what it needs already read.
std::unique_ptr<ReportLayout> layoutFor(const QSqlDatabase& db,
                                        const ReportDownload::Request& request) {
    switch (request.report) {
    case ReportDownload::Report::ActivityOverview:
        return std::make_unique<rptActivityOverview>(request.period);
    case ReportDownload::Report::ResponseTimes: {
        std::optional<rptResponseTimes> layout =
            rptResponseTimes::fromLog(db, request.period, ReportWorker::keepGoing);
        ReportWorker::checkpoint();
        return std::make_unique<rptResponseTimes>(std::move(*layout));
    }
    case ReportDownload::Report::CallPoints:
        return std::make_unique<rptListCallPoints>(false);
    case ReportDownload::Report::CallPointsWithoutGroup:
        return std::make_unique<rptListCallPoints>(true);
    }
    throw ReportExportError("There is no such report.");
}

} // namespace

ReportDownload::ReportDownload(QString databasePath, QObject* parent)
    : QObject(parent), m_databasePath(std::move(databasePath)) {
    connect(&m_worker, &ReportWorker::finished, this, &ReportDownload::ended);
}

bool ReportDownload::start(const Request& request, std::function<void(const Result&)> done) {
    if (m_done)
        return false;
    m_done = std::move(done);
    m_bytes = std::make_shared<QByteArray>();
    m_worker.start(m_databasePath, [bytes = m_bytes, request](const QSqlDatabase& db) {
        *bytes = make(db, request);
    });
    return true;
}

void ReportDownload::ended() {
    Result result;
    result.made = m_worker.succeeded();
    if (result.made)
        result.bytes = std::move(*m_bytes);
    else
        result.error = m_worker.failure().isEmpty()
                           ? QStringLiteral("The report could not be made.")
                           : "The report could not be made: " + m_worker.failure();
    m_bytes.reset();
    const std::function<void(const Result&)> done = std::move(m_done);
    m_done = nullptr;
    done(result);
}

QByteArray ReportDownload::make(const QSqlDatabase& db, const Request& request) {
    const std::unique_ptr<ReportExporter> exporter =
        ReportFileExport::exporterFor("report." + request.ending);
    if (!exporter)
        throw ReportExportError("There is no report format \"" + request.ending + "\".");
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ReportExportError("No temporary folder could be made for the report.");
    const std::unique_ptr<ReportLayout> layout = layoutFor(db, request);
    // A layout made from figures has read what it needs and has no query of its own.
    const ReportQuery query = layout->query();
    const std::optional<ReportData> rows =
        query.sql.isEmpty() ? ReportData() : ReportData::fetch(db, query, ReportWorker::keepGoing);
    ReportWorker::checkpoint();
    const ReportDocument document = ReportEngine::run(*layout, *rows, QDateTime::currentDateTime());
    const QString path = folder.filePath("report." + request.ending);
    exporter->write(document, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportExportError(file.errorString());
    if (file.size() > MaxFileBytes)
        throw ReportExportError("The report is too large to download; choose a shorter period.");
    return file.readAll();
}
