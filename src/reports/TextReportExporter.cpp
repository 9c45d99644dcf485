#include "TextReportExporter.h"

#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportLines.h"

#include <QFile>
#include <QTextStream>

namespace {

// Windows tools read a text file right when it says it is UTF-8 and ends its lines with CR LF.
const char* const LineEnd = "\r\n";

// One character column per this many millimetres of the page.
constexpr double MmPerColumn = 1.5;

int column(double mm) {
    return qRound(mm / MmPerColumn);
}

QString textLine(const ReportLine& line) {
    QString text;
    for (const ReportField* field : line) {
        if (field->text.isEmpty())
            continue;
        int start = column(field->x);
        if (field->alignment & Qt::AlignRight)
            start = column(field->x + field->width) - static_cast<int>(field->text.size());
        else if (field->alignment & Qt::AlignHCenter)
            start = column(field->x + field->width / 2) - static_cast<int>(field->text.size()) / 2;
        // A text that runs into the next column still keeps one space from it.
        const int gap = text.isEmpty() ? 0 : 1;
        text = text.leftJustified(qMax(start, static_cast<int>(text.size()) + gap), ' ');
        text += field->text;
    }
    return text;
}

} // namespace

void TextReportExporter::write(const ReportDocument& document, const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportExportError("The text file could not be created: " + file.errorString());
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out.setGenerateByteOrderMark(true);
    const int width = column(document.pageSizeMm.width() - 24);
    for (const ReportBand& band : document.bands) {
        if (band.kind == ReportBand::Kind::GroupHeader || band.kind == ReportBand::Kind::Section ||
            band.kind == ReportBand::Kind::PageFooter)
            out << LineEnd;
        if (band.ruleAbove)
            out << QString(width, '-') << LineEnd;
        for (const ReportLine& line : ReportLines(band))
            out << textLine(line) << LineEnd;
        if (band.ruleBelow)
            out << QString(width, band.kind == ReportBand::Kind::ReportHeader ? '=' : '-')
                << LineEnd;
        if (band.kind == ReportBand::Kind::ReportHeader ||
            band.kind == ReportBand::Kind::PageFooter)
            out << LineEnd;
    }
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        throw ReportExportError("The text file could not be written: " + file.errorString());
}
