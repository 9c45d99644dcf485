#include "ReportFileExport.h"

#include "HtmlReportExporter.h"
#include "PdfReportExporter.h"
#include "ReportExportError.h"
#include "RtfReportExporter.h"
#include "TextReportExporter.h"
#include "TiffReportExporter.h"
#include "XlsReportExporter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace ReportFileExport {

const char* const Filter = "Adobe Acrobat Format (*.pdf);;Rich Text Format (*.rtf);;"
                           "Text Format (*.txt);;Excel Format (*.xls);;HTML Format (*.htm);;"
                           "TIFF Format (*.tif)";

std::unique_ptr<ReportExporter> exporterFor(const QString& fileName) {
    const QString name = fileName.trimmed();
    if (name.count('.') > 1)
        return nullptr;
    const QString ending = name.right(4).toUpper();
    if (ending == ".PDF")
        return std::make_unique<PdfReportExporter>();
    if (ending == ".RTF")
        return std::make_unique<RtfReportExporter>();
    if (ending == ".TXT")
        return std::make_unique<TextReportExporter>();
    if (ending == ".XLS")
        return std::make_unique<XlsReportExporter>();
    if (ending == ".HTM")
        return std::make_unique<HtmlReportExporter>();
    if (ending == ".TIF")
        return std::make_unique<TiffReportExporter>();
    return nullptr;
}

void write(const ReportExporter& exporter, const ReportDocument& document,
           const QString& fileName) {
    const QFileInfo target(fileName.trimmed());
    if (!target.absoluteDir().exists())
        throw ReportExportError("The folder " + target.absolutePath() + " does not exist.");
    QTemporaryFile partial(target.absoluteDir().filePath(".velmora-export-XXXXXX"));
    if (!partial.open())
        throw ReportExportError("The file could not be written in " + target.absolutePath() + ": " +
                                partial.errorString());
    partial.close();
    exporter.write(document, partial.fileName());
    // rename() replaces an existing file in one step, so the name never holds half a report.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw ReportExportError("The report could not be saved as " + target.absoluteFilePath() +
                                ".");
    partial.setAutoRemove(false);
}

} // namespace ReportFileExport
