#include "ReportPreview.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportProgress.h"
#include "ScriptedPrompt.h"
#include "SeededLog.h"
#include "rptActivityOverview.h"
#include "rptListCallPoints.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <optional>

namespace {

ReportDocument layOut(const SeededLog& log, const ReportLayout& layout) {
    return ReportEngine::run(layout, *ReportData::fetch(log.db(), layout.query()),
                             QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9)));
}

// A list of call points long enough for several pages.
void addCallPoints(SeededLog& log) {
    for (int i = 0; i < 120; ++i)
        log.database().execute("INSERT INTO CallPoints (Value, DisplayValue) VALUES (?, 'x')",
                               {QString::number(3000 + i)});
}

} // namespace

TEST(ReportPreview, ClickingACallLineAtAnyZoomOpensThatCall) {
    SeededLog log;
    ScriptedPrompt prompt;
    ReportPreview preview(layOut(log, rptActivityOverview(SeededLog::period(
                                          "2026-01-01 00:00:00", "2026-01-02 23:59:59"))),
                          &prompt);
    EXPECT_EQ(preview.windowTitle(), "Activity Report Overview");
    QList<qint32> opened;
    preview.setLinkHandler([&](qint32 id) { opened << id; });
    auto* page = preview.findChild<QLabel*>("picPage");
    ASSERT_NE(page, nullptr);
    const ReportItem* room1 = preview.document().pages[0].named("lblCallPoint")[2];
    for (const int zoom : {100, 200}) {
        preview.setZoomPercent(zoom);
        const double dotsPerMm = 96.0 * zoom / 100 / 25.4;
        const QPointF centre = room1->rect.center() * dotsPerMm;
        QTest::mouseClick(page, Qt::LeftButton, {}, centre.toPoint());
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(2, 2));
    }
    EXPECT_EQ(opened, (QList<qint32>{1, 1}));
}

TEST(ReportPreview, PagesStayInRangeAndTheExportToolExports) {
    SeededLog log;
    addCallPoints(log);
    ScriptedPrompt prompt;
    const QString file = QDir(log.folder()).filePath("list.pdf");
    prompt.fileAnswers = {file};
    ReportPreview preview(layOut(log, rptListCallPoints(false)), &prompt);
    const int pages = static_cast<int>(preview.document().pages.size());
    ASSERT_GT(pages, 1);
    auto* number = preview.findChild<QLabel*>("lblPageNumber");
    EXPECT_EQ(number->text(), QString("Page 1 of %1").arg(pages));
    preview.findChild<QAction*>("toolLastPage")->trigger();
    EXPECT_EQ(preview.currentPage(), pages - 1);
    preview.findChild<QAction*>("toolNextPage")->trigger();
    EXPECT_EQ(preview.currentPage(), pages - 1);
    preview.findChild<QAction*>("toolFirstPage")->trigger();
    preview.findChild<QAction*>("toolPreviousPage")->trigger();
    EXPECT_EQ(preview.currentPage(), 0);

    QAction* exportTool = preview.findChild<QAction*>("toolExport");
    ASSERT_NE(exportTool, nullptr);
    EXPECT_EQ(exportTool->text(), "Export...");
    exportTool->trigger();
    EXPECT_EQ(prompt.messageTexts(), QStringList{"Your report has been saved to " + file});
    EXPECT_TRUE(QFile::exists(file));
}

TEST(ReportPreview, EachPageShowsAsItIsLaidOutAndPrintAndExportWaitForTheWhole) {
    SeededLog log;
    addCallPoints(log);
    ScriptedPrompt prompt;
    ReportDocument opening;
    opening.caption = "Call Points";
    ReportPreview preview(std::move(opening), &prompt);
    auto* number = preview.findChild<QLabel*>("lblPageNumber");
    QAction* exportTool = preview.findChild<QAction*>("toolExport");
    QAction* printTool = preview.findChild<QAction*>("toolPrint");
    QStringList shown;
    bool toolsWaited = true;
    ReportProgress progress(nullptr, "Call Points", "Preparing the report...");
    progress.onPage([&](const ReportPage& page) {
        preview.addPage(page);
        shown << number->text();
        toolsWaited = toolsWaited && !exportTool->isEnabled() && !printTool->isEnabled();
    });
    const rptListCallPoints layout(false);
    std::optional<ReportDocument> document;
    ASSERT_TRUE(progress.run(log.database().path(), [&](const QSqlDatabase& db) {
        document = ReportEngine::run(layout, *ReportData::fetch(db, layout.query()),
                                     QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9)));
    })) << progress.failure().toStdString();
    const int pages = static_cast<int>(document->pages.size());
    ASSERT_GT(pages, 1);
    ASSERT_EQ(shown.size(), pages);
    EXPECT_EQ(shown.front(), "Page 1 of 1...");
    EXPECT_EQ(shown.back(), QString("Page 1 of %1...").arg(pages));
    EXPECT_TRUE(toolsWaited);
    // The pages handed over are the pages of the report.
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(preview.document().pages[i].items.size(), document->pages[i].items.size()) << i;

    preview.finish(std::move(*document));
    EXPECT_EQ(number->text(), QString("Page 1 of %1").arg(pages));
    EXPECT_TRUE(exportTool->isEnabled());
    EXPECT_TRUE(printTool->isEnabled());
}

TEST(ReportPreview, APreviewClosedDuringItsOwnExportGoesWhenTheExportHasEnded) {
    SeededLog log;
    addCallPoints(log);
    ScriptedPrompt prompt;
    const QString file = QDir(log.folder()).filePath("list.tif");
    prompt.fileAnswers = {file};
    auto* preview = new ReportPreview(layOut(log, rptListCallPoints(false)), &prompt);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    const QPointer<ReportPreview> alive(preview);
    // Closed at once, before the progress box would show.
    bool openDuringExport = false;
    QTimer::singleShot(0, [&] {
        alive->close();
        openDuringExport = alive && alive->isVisible();
    });
    preview->exportReport();
    EXPECT_TRUE(openDuringExport);
    EXPECT_EQ(prompt.messageTexts(), QStringList{"Your report has been saved to " + file});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}
