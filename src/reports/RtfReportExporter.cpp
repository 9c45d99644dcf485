#include "RtfReportExporter.h"

#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportLines.h"

#include <QFile>

namespace {

constexpr double TwipsPerMm = 1440 / 25.4;

int twips(double mm) {
    return qRound(mm * TwipsPerMm);
}

// RTF is 7-bit: braces and backslashes are escaped, Latin-1 letters are code-page bytes and
// everything else beyond ASCII is a \u code.
QByteArray escaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            // Latin-1 letters are the same in the file's code page 1252.
            out += "\\'" + QByteArray::number(u, 16);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "?";
        }
    }
    return out;
}

class RtfColours {
public:
    int index(const QColor& colour) {
        const int found = static_cast<int>(m_colours.indexOf(colour.rgb()));
        if (found >= 0)
            return found + 1;
        m_colours << colour.rgb();
        return static_cast<int>(m_colours.size());
    }
    QByteArray table() const {
        QByteArray out = "{\\colortbl;";
        for (const QRgb rgb : m_colours)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                   QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                   ";";
        return out + "}\n";
    }

private:
    QList<QRgb> m_colours;
};

QByteArray paragraph(const ReportBand& band, const ReportLine& line, RtfColours& colours) {
    QByteArray out = "\\pard\\plain\\f0";
    if (band.background.isValid() && band.background != QColor(Qt::white))
        out += "\\cbpat" + QByteArray::number(colours.index(band.background));
    for (const ReportField* field : line) {
        if (field->alignment & Qt::AlignRight)
            out += "\\tqr\\tx" + QByteArray::number(twips(field->x + field->width));
        else if (field->x > 0)
            out += "\\tx" + QByteArray::number(twips(field->x));
    }
    out += " ";
    for (const ReportField* field : line) {
        if (field->x > 0 || field->alignment & Qt::AlignRight)
            out += "\\tab ";
        out += "\\plain\\f0\\fs" + QByteArray::number(qRound(field->pointSize * 2)) +
               (field->bold ? "\\b" : "") + "\\cf" +
               QByteArray::number(colours.index(field->color)) + " " + escaped(field->text);
    }
    return out + "\\par\n";
}

} // namespace

void RtfReportExporter::write(const ReportDocument& document, const QString& path) const {
    RtfColours colours;
    colours.index(Qt::black);
    QByteArray body;
    for (const ReportBand& band : document.bands) {
        for (const ReportLine& line : ReportLines(band))
            body += paragraph(band, line, colours);
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    rtf += colours.table();
    rtf += "{\\info{\\title " + escaped(document.title) + "}}\n";
    rtf += "\\paperw11906\\paperh16838\\margl680\\margr680\\margt680\\margb680\n";
    rtf += body + "}\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rtf) != rtf.size() ||
        !file.flush())
        throw ReportExportError("The RTF file could not be written: " + file.errorString());
}
