#include "ReportDownload.h"

#include "DatabaseError.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportExportError.h"
#include "ReportFileExport.h"
#include "rptActivityOverview.h"

#include <QFile>
#include <QFutureWatcher>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

ReportDownload::ReportDownload(QString databasePath, QObject* parent)
    : QObject(parent), m_databasePath(std::move(databasePath)) {
    m_pool.setMaxThreadCount(1);
}

ReportDownload::~ReportDownload() {
    m_pool.waitForDone();
}

bool ReportDownload::start(const ActivityPeriod& period, const QString& ending,
                           std::function<void(const Result&)> done) {
    if (m_busy)
        return false;
    m_busy = true;
    auto* watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, done] {
        m_busy = false;
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(
        QtConcurrent::run(&m_pool, &ReportDownload::make, m_databasePath, period, ending));
    return true;
}

ReportDownload::Result ReportDownload::make(const QString& databasePath,
                                            const ActivityPeriod& period, const QString& ending) {
    Result result;
    const QString connection = "velmora-web-report-" + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QTemporaryDir folder;
        const std::unique_ptr<ReportExporter> exporter =
            ReportFileExport::exporterFor("report." + ending);
        try {
            if (!exporter)
                throw ReportExportError("There is no report format \"" + ending + "\".");
            if (!folder.isValid())
                throw ReportExportError("No temporary folder could be made for the report.");
            if (!db.open())
                throw DatabaseError(db.lastError().text());
            const rptActivityOverview layout(period);
            const std::optional<ReportData> rows = ReportData::fetch(db, layout.query());
            const ReportDocument document =
                ReportEngine::run(layout, *rows, QDateTime::currentDateTime());
            const QString path = folder.filePath("report." + ending);
            exporter->write(document, path);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw ReportExportError(file.errorString());
            if (file.size() > MaxFileBytes)
                throw ReportExportError("The report is too large to download; choose a shorter "
                                        "period.");
            result.bytes = file.readAll();
            result.made = true;
        } catch (const DatabaseError& e) {
            result.error = "The report could not be read: " + QString::fromUtf8(e.what());
        } catch (const ReportExportError& e) {
            result.error = "The report could not be made: " + QString::fromUtf8(e.what());
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}
