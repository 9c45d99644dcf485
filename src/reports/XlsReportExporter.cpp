#include "XlsReportExporter.h"

#include "CompoundFile.h"
#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportLines.h"

#include <QFile>
#include <QtEndian>

#include <map>

namespace {

constexpr int MaxRows = 65536;
constexpr int MaxTextLength = 4000; // keeps a text cell's record under BIFF8's 8224 bytes
constexpr quint16 CellFormat = 15;  // the first cell XF after the 15 style XFs

class Biff {
public:
    void record(quint16 type, const QByteArray& body) {
        put16(type);
        put16(static_cast<quint16>(body.size()));
        m_bytes += body;
    }
    int size() const { return static_cast<int>(m_bytes.size()); }
    QByteArray& bytes() { return m_bytes; }

    static QByteArray u16(quint16 value) {
        QByteArray out(2, '\0');
        qToLittleEndian(value, out.data());
        return out;
    }
    static QByteArray u32(quint32 value) {
        QByteArray out(4, '\0');
        qToLittleEndian(value, out.data());
        return out;
    }
    static QByteArray utf16(const QString& text) {
        QByteArray out;
        for (const QChar c : text)
            out += u16(c.unicode());
        return out;
    }

private:
    void put16(quint16 value) { m_bytes += u16(value); }
    QByteArray m_bytes;
};

QByteArray bof(quint16 kind) {
    return Biff::u16(0x0600) + Biff::u16(kind) + Biff::u16(0x0DBB) + Biff::u16(0x07CC) +
           Biff::u32(0) + Biff::u32(0x00000006);
}

QByteArray font(bool bold) {
    return Biff::u16(200) + Biff::u16(0) + Biff::u16(0x7FFF) + Biff::u16(bold ? 700 : 400) +
           Biff::u16(0) + QByteArray(4, '\0') + QByteArray(1, 5) + QByteArray(1, 0) + "Arial";
}

QByteArray xf(bool style) {
    QByteArray body = Biff::u16(0) + Biff::u16(0) + Biff::u16(style ? 0xFFF5 : 0x0001);
    body += QByteArray(1, 0x20) + QByteArray(1, 0) + QByteArray(1, 0) +
            QByteArray(1, style ? 0 : static_cast<char>(0xF8));
    body += Biff::u32(0) + Biff::u32(0) + Biff::u16(0x20C0);
    return body;
}

bool isNumber(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QByteArray cell(int row, int column) {
    return Biff::u16(static_cast<quint16>(row)) + Biff::u16(static_cast<quint16>(column)) +
           Biff::u16(CellFormat);
}

struct Sheet {
    std::map<int, int> columnOf; // report position in tenths of a millimetre -> column
    std::vector<double> widthsMm;
    std::vector<std::vector<const ReportField*>> rows;
};

Sheet sheetOf(const ReportDocument& document) {
    Sheet sheet;
    for (const ReportBand& band : document.bands) {
        for (ReportLine& line : ReportLines(band)) {
            for (const ReportField* field : line)
                sheet.columnOf[qRound(field->x * 10)] = 0;
            sheet.rows.push_back(std::move(line));
        }
    }
    int index = 0;
    int previous = -1;
    for (auto& [x, column] : sheet.columnOf) {
        column = index++;
        if (previous >= 0)
            sheet.widthsMm.push_back((x - previous) / 10.0);
        previous = x;
    }
    sheet.widthsMm.push_back(30);
    return sheet;
}

QByteArray worksheet(const Sheet& sheet) {
    Biff biff;
    biff.record(0x0809, bof(0x0010));
    for (size_t c = 0; c < sheet.widthsMm.size(); ++c) {
        const auto width = static_cast<quint16>(qBound(8.0, sheet.widthsMm[c] / 2, 200.0) * 256);
        biff.record(0x007D, Biff::u16(static_cast<quint16>(c)) +
                                Biff::u16(static_cast<quint16>(c)) + Biff::u16(width) +
                                Biff::u16(CellFormat) + Biff::u16(0) + Biff::u16(0));
    }
    biff.record(0x0200, Biff::u32(0) + Biff::u32(static_cast<quint32>(sheet.rows.size())) +
                            Biff::u16(0) + Biff::u16(static_cast<quint16>(sheet.columnOf.size())) +
                            Biff::u16(0));
    biff.record(0x023E, Biff::u16(0x06B6) + Biff::u16(0) + Biff::u16(0) + Biff::u16(64) +
                            Biff::u16(0) + Biff::u16(0) + Biff::u16(0) + Biff::u32(0));
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        for (const ReportField* field : sheet.rows[r]) {
            const int column = sheet.columnOf.at(qRound(field->x * 10));
            if (isNumber(field->value)) {
                QByteArray number(8, '\0');
                qToLittleEndian(field->value.toDouble(), number.data());
                biff.record(0x0203, cell(static_cast<int>(r), column) + number);
            } else if (!field->text.isEmpty()) {
                const QString text = field->text.left(MaxTextLength);
                biff.record(0x0204, cell(static_cast<int>(r), column) +
                                        Biff::u16(static_cast<quint16>(text.size())) +
                                        QByteArray(1, 1) + Biff::utf16(text));
            }
        }
    }
    biff.record(0x000A, {});
    return biff.bytes();
}

QByteArray workbook(const ReportDocument& document) {
    const Sheet sheet = sheetOf(document);
    if (sheet.rows.size() > MaxRows)
        throw ReportExportError(QString("The report has %1 rows; an Excel file holds at most %2. "
                                        "Choose a shorter period.")
                                    .arg(sheet.rows.size())
                                    .arg(MaxRows));
    Biff globals;
    globals.record(0x0809, bof(0x0005));
    globals.record(0x0042, Biff::u16(1200));
    globals.record(0x003D, Biff::u16(0) + Biff::u16(0) + Biff::u16(0x3000) + Biff::u16(0x2000) +
                               Biff::u16(0x0038) + Biff::u16(0) + Biff::u16(0) + Biff::u16(1) +
                               Biff::u16(0x0258));
    for (int i = 0; i < 5; ++i)
        globals.record(0x0031, font(i == 1));
    for (int i = 0; i < 16; ++i)
        globals.record(0x00E0, xf(i < 15));
    globals.record(0x0293, Biff::u16(0x8000) + QByteArray(1, 0) + QByteArray(1, '\xFF'));
    const QString name = "Report";
    // The sheet's position is known once the globals are complete: the BOUNDSHEET record holds
    // it, so its size is counted before it is written.
    const int boundSheetSize = 4 + 4 + 2 + 2 + static_cast<int>(name.size());
    const int eofSize = 4;
    const quint32 sheetOffset = static_cast<quint32>(globals.size() + boundSheetSize + eofSize);
    globals.record(0x0085, Biff::u32(sheetOffset) + Biff::u16(0) +
                               QByteArray(1, static_cast<char>(name.size())) + QByteArray(1, 0) +
                               name.toLatin1());
    globals.record(0x000A, {});
    return globals.bytes() + worksheet(sheet);
}

} // namespace

void XlsReportExporter::write(const ReportDocument& document, const QString& path) const {
    const QByteArray file = CompoundFile::withOneStream("Workbook", workbook(document));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size() ||
        !out.flush())
        throw ReportExportError("The Excel file could not be written: " + out.errorString());
}
