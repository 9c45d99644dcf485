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
#include "rptResponseTimes.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace {

// Reads and lays a report out off the engine's thread with make, given the worker's read-only
// connection and the printing time. The preview opens with the first page laid out and counts
// the others in while the layout goes on; closing it then cancels the layout. A failure is told
// in a box, a cancel says nothing.
using MakeDocument =
    std::function<std::optional<ReportDocument>(const QSqlDatabase&, const QDateTime&)>;

ReportPreview* openPreview(ReportDocument document, QWidget* parent) {
    auto* preview = new ReportPreview(std::move(document), nullptr, parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

ReportPreview* showDocument(const QString& caption, const QSqlDatabase& db, QWidget* parent,
                            const MakeDocument& make) {
    const QPointer<QWidget> asker(parent);
    const QDateTime printed = QDateTime::currentDateTime();
    std::optional<ReportDocument> document;
    ReportProgress progress(parent, caption, "Preparing the report...");
    QPointer<ReportPreview> preview;
    bool closedEarly = false;
    QMetaObject::Connection closing;
    progress.onPage([&](const ReportPage& page) {
        if (closedEarly)
            return;
        if (!preview) {
            ReportDocument first;
            first.caption = caption;
            preview = openPreview(std::move(first), parent);
            closing = QObject::connect(preview, &QObject::destroyed, [&] {
                closedEarly = true;
                progress.cancel();
            });
        }
        preview->addPage(page);
    });
    const bool done = progress.run(db.databaseName(), [&](const QSqlDatabase& readOnly) {
        document = make(readOnly, printed);
    });
    QObject::disconnect(closing);
    // The window that asked, or the preview, may have gone meanwhile.
    if ((parent && !asker) || closedEarly)
        return nullptr;
    if (!done || !document) {
        delete preview;
        if (!progress.failure().isEmpty())
            DialogUserPrompt(parent).message(caption,
                                             "The report could not be read: " + progress.failure(),
                                             UserPrompt::Icon::Critical);
        return nullptr;
    }
    if (!preview)
        return openPreview(std::move(*document), parent);
    preview->finish(std::move(*document));
    return preview;
}

ReportPreview* show(std::shared_ptr<const ReportLayout> layout, const QSqlDatabase& db,
                    QWidget* parent) {
    return showDocument(layout->caption(), db, parent,
                        [layout](const QSqlDatabase& readOnly,
                                 const QDateTime& printed) -> std::optional<ReportDocument> {
                            const std::optional<ReportData> rows = ReportData::fetch(
                                readOnly, layout->query(), ReportWorker::keepGoing);
                            if (!rows)
                                return std::nullopt;
                            return ReportEngine::run(*layout, *rows, printed);
                        });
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

void showResponseTimes(const QSqlDatabase& db, const ActivityPeriod& period, QWidget* parent) {
    showDocument("Response Times", db, parent,
                 [period](const QSqlDatabase& readOnly,
                          const QDateTime& printed) -> std::optional<ReportDocument> {
                     const std::optional<rptResponseTimes> layout =
                         rptResponseTimes::fromLog(readOnly, period, ReportWorker::keepGoing);
                     if (!layout)
                         return std::nullopt;
                     return ReportEngine::run(*layout, ReportData(), printed);
                 });
}

void showActivityDetail(const QSqlDatabase& db, qint32 transactionId, QWidget* parent) {
    show(std::make_shared<rptActivityDetail>(transactionId), db, parent);
}

} // namespace ReportLauncher
