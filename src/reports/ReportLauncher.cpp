#include "ReportLauncher.h"

#include "DatabaseError.h"
#include "DialogUserPrompt.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "ReportProgress.h"
#include "rptActivityDetail.h"
#include "rptActivityOverview.h"
#include "rptListCallPoints.h"
#include "rptPagerGroupCallPoints.h"

#include <QPointer>

#include <memory>

namespace {

// Reads and lays the report out off the engine's thread; the preview opens with its pages. A
// failure is told in a box, a cancel says nothing.
ReportPreview* show(std::shared_ptr<const ReportLayout> layout, const QSqlDatabase& db,
                    QWidget* parent) {
    const QPointer<QWidget> asker(parent);
    const QDateTime printed = QDateTime::currentDateTime();
    std::optional<ReportDocument> document;
    ReportProgress progress(parent, layout->caption(), "Preparing the report...");
    const bool done = progress.run(db.databaseName(), [&](const QSqlDatabase& readOnly) {
        const std::optional<ReportData> rows =
            ReportData::fetch(readOnly, layout->query(), ReportWorker::keepGoing);
        if (rows)
            document = ReportEngine::run(*layout, *rows, printed);
    });
    // The window that asked may have gone meanwhile.
    if (parent && !asker)
        return nullptr;
    if (!done) {
        if (!progress.failure().isEmpty())
            DialogUserPrompt(parent).message(layout->caption(),
                                             "The report could not be read: " + progress.failure(),
                                             UserPrompt::Icon::Critical);
        return nullptr;
    }
    auto* preview = new ReportPreview(std::move(*document), nullptr, parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

} // namespace

namespace ReportLauncher {

void showCallPointList(const QSqlDatabase& db, bool withoutPagerGroup, QWidget* parent) {
    show(std::make_shared<rptListCallPoints>(withoutPagerGroup), db, parent);
}

void showPagerGroupCallPoints(const QSqlDatabase& db, qint32 pagerGroupId, QWidget* parent) {
    try {
        show(std::make_shared<rptPagerGroupCallPoints>(
                 rptPagerGroupCallPoints::forGroup(db, pagerGroupId)),
             db, parent);
    } catch (const DatabaseError& e) {
        DialogUserPrompt(parent).message("Call Points for Pager Group",
                                         "The report could not be read: " + e.message(),
                                         UserPrompt::Icon::Critical);
    }
}

void showActivityOverview(const QSqlDatabase& db, const ActivityPeriod& period, QWidget* parent) {
    ReportPreview* preview = show(std::make_shared<rptActivityOverview>(period), db, parent);
    if (preview) {
        preview->setLinkHandler([db, preview](qint32 transactionId) {
            showActivityDetail(db, transactionId, preview);
        });
    }
}

void showActivityDetail(const QSqlDatabase& db, qint32 transactionId, QWidget* parent) {
    show(std::make_shared<rptActivityDetail>(transactionId), db, parent);
}

} // namespace ReportLauncher
