#include "PdfReportExporter.h"

#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportPagePainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

void PdfReportExporter::write(const ReportDocument& document, const QString& path) const {
    constexpr int Resolution = 600;
    QPdfWriter writer(path);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(document.title);
    writer.setCreator("Velmora");
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportExportError("The PDF file could not be written.");
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        ReportPagePainter::paint(painter, document.pages[i], Resolution);
    }
    if (!painter.end())
        throw ReportExportError("The PDF file could not be finished.");
}
