#include "ReportLauncher.h"

#include "DatabaseError.h"
#include "DialogUserPrompt.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "rptActivityDetail.h"
#include "rptActivityOverview.h"
#include "rptListCallPoints.h"
#include "rptPagerGroupCallPoints.h"
#include "rptResponseTimes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

namespace {

// Runs a reading; one that takes longer than half a second gets a progress box whose Cancel
// stops it. Nothing is returned when cancelled or when the reading fails.
template <typename Result, typename Read>
std::optional<Result> readWithProgress(const QString& caption, QWidget* parent, Read read) {
    constexpr int ProgressAfterMs = 500;
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<QProgressDialog> progress;
    const std::function<bool()> keepGoing = [&]() {
        if (!progress && elapsed.elapsed() > ProgressAfterMs) {
            progress = std::make_unique<QProgressDialog>("Reading the report's rows...", "Cancel",
                                                         0, 0, parent);
            progress->setWindowTitle(caption);
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
            progress->show();
        }
        if (progress)
            QApplication::processEvents();
        return !progress || !progress->wasCanceled();
    };
    try {
        return read(keepGoing);
    } catch (const DatabaseError& e) {
        DialogUserPrompt(parent).message(caption, "The report could not be read: " + e.message(),
                                         UserPrompt::Icon::Critical);
        return std::nullopt;
    }
}

ReportPreview* present(const ReportLayout& layout, const ReportData& rows, QWidget* parent) {
    auto* preview = new ReportPreview(ReportEngine::run(layout, rows, QDateTime::currentDateTime()),
                                      nullptr, parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

ReportPreview* show(const ReportLayout& layout, const QSqlDatabase& db, QWidget* parent) {
    const std::optional<ReportData> rows = readWithProgress<ReportData>(
        layout.caption(), parent, [&](const std::function<bool()>& keepGoing) {
            return ReportData::fetch(db, layout.query(), keepGoing);
        });
    return rows ? present(layout, *rows, parent) : nullptr;
}

} // namespace

namespace ReportLauncher {

void showCallPointList(const QSqlDatabase& db, bool withoutPagerGroup, QWidget* parent) {
    show(rptListCallPoints(withoutPagerGroup), db, parent);
}

void showPagerGroupCallPoints(const QSqlDatabase& db, qint32 pagerGroupId, QWidget* parent) {
    try {
        show(rptPagerGroupCallPoints::forGroup(db, pagerGroupId), db, parent);
    } catch (const DatabaseError& e) {
        DialogUserPrompt(parent).message("Call Points for Pager Group",
                                         "The report could not be read: " + e.message(),
                                         UserPrompt::Icon::Critical);
    }
}

void showActivityOverview(const QSqlDatabase& db, const ActivityPeriod& period, QWidget* parent) {
    ReportPreview* preview = show(rptActivityOverview(period), db, parent);
    if (preview) {
        preview->setLinkHandler([db, preview](qint32 transactionId) {
            showActivityDetail(db, transactionId, preview);
        });
    }
}

void showResponseTimes(const QSqlDatabase& db, const ActivityPeriod& period, QWidget* parent) {
    const std::optional<rptResponseTimes> layout = readWithProgress<rptResponseTimes>(
        "Response Times", parent, [&](const std::function<bool()>& keepGoing) {
            return rptResponseTimes::fromLog(db, period, keepGoing);
        });
    if (layout)
        present(*layout, ReportData(), parent);
}

void showActivityDetail(const QSqlDatabase& db, qint32 transactionId, QWidget* parent) {
    show(rptActivityDetail(transactionId), db, parent);
}

} // namespace ReportLauncher
