#include "ReportLayout.h"

#include "ReportData.h"
#include "ReportFormat.h"

std::vector<ReportBand> ReportLayout::body(const ReportData& rows) const {
    std::vector<ReportBand> bands;
    bands.reserve(static_cast<size_t>(rows.rowCount()));
    QString previousKey;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const ReportRecord record = rows.record(row);
        const QString key = groupKey(record);
        if (!key.isEmpty() && (row == 0 || key != previousKey))
            bands.push_back(groupHeader(record));
        previousKey = key;
        bands.push_back(detail(record, row));
    }
    return bands;
}

ReportBand ReportLayout::reportHeader() const {
    ReportBand band{ReportBand::Kind::ReportHeader, 22, {}};
    band.ruleBelow = true;
    ReportField header = field("lblHeader", title(), 0, 130);
    header.height = 10;
    header.pointSize = 16;
    header.bold = true;
    band.add(header);
    ReportField product = field("Label4", "Velmora", 130, Width - 130);
    product.height = 10;
    product.pointSize = 12;
    product.bold = true;
    product.color = QColor(0x1F, 0x4E, 0x79);
    product.alignment = Qt::AlignRight | Qt::AlignVCenter;
    band.add(product);
    ReportField sub = field("lblSubHeader", subHeader(), 0, Width);
    sub.y = 11;
    sub.height = 7;
    sub.pointSize = 11;
    band.add(sub);
    return band;
}

ReportBand ReportLayout::pageFooter(int page, const QDateTime& printed) const {
    ReportBand band{ReportBand::Kind::PageFooter, 8, {}};
    band.ruleAbove = true;
    band.add(label("lblPage", "Page", 0, 10)).pointSize = 8;
    band.add(field("fldPage", ReportFormat::pageNumber(page), 10, 20)).pointSize = 8;
    ReportField when = field("lblPrinted", "Printed: " + ReportFormat::printed(printed), 96, 90);
    when.pointSize = 8;
    when.alignment = Qt::AlignRight | Qt::AlignVCenter;
    band.add(when);
    return band;
}

ReportBand ReportLayout::reportFooter() const {
    ReportBand band{ReportBand::Kind::ReportFooter, 10, {}};
    ReportField end = label("lblEndOfReport", "*** End of Report ***", 0, Width);
    end.alignment = Qt::AlignCenter;
    band.add(end);
    return band;
}

ReportField ReportLayout::label(const QString& name, const QString& text, double x, double width) {
    ReportField result = field(name, text, x, width);
    result.bold = true;
    return result;
}

ReportField ReportLayout::field(const QString& name, const QString& text, double x, double width) {
    ReportField result;
    result.name = name;
    result.text = text;
    result.x = x;
    result.width = width;
    return result;
}

QColor ReportLayout::alternateBackground(int index) {
    return index % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF4, 0xF4, 0xFF);
}

ReportBand ReportLayout::labelBand(ReportBand::Kind kind, std::vector<ReportField> labels) {
    ReportBand band{kind, 7, {}};
    band.ruleBelow = true;
    band.fields = std::move(labels);
    return band;
}
