#include "PdfReportExporter.h"

#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportPagePainter.h"
#include "ReportWorker.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

void writePages(const ReportDocument& document, QIODevice& device) {
    constexpr int Resolution = 600;
    QPdfWriter writer(&device);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(document.title);
    writer.setCreator("Velmora");
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportExportError("The PDF file could not be written.");
    for (size_t i = 0; i < document.pages.size(); ++i) {
        ReportWorker::checkpoint();
        if (i > 0)
            writer.newPage();
        ReportPagePainter::paint(painter, document.pages[i], Resolution);
    }
    if (!painter.end())
        throw ReportExportError("The PDF file could not be finished.");
}

} // namespace

void PdfReportExporter::write(const ReportDocument& document, const QString& path) const {
    // The writer reports success whatever became of its bytes; the file it writes through is
    // asked instead, so a full disk or a stick pulled out is told and the earlier file kept.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportExportError("The PDF file could not be created: " + file.errorString());
    writePages(document, file);
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw ReportExportError("The PDF file could not be written: " + file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw ReportExportError("The PDF file could not be written: " + file.errorString());
}
