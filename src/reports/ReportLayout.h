#pragma once

#include "ReportBand.h"
#include "ReportQuery.h"

#include <QDateTime>

class ReportData;
class ReportRecord;

// A report's design: its query, and the sections the engine prints for it. The format steps
// (groupHeader, detail) fill the fields from the row being printed.
class ReportLayout {
public:
    // Millimetres across the printable width of an A4 page.
    static constexpr double Width = 186;

    virtual ~ReportLayout() = default;

    // The preview window's caption and the report header's title.
    virtual QString caption() const = 0;
    virtual QString title() const = 0;
    virtual QString subHeader() const { return {}; }
    // The rows the body is made from. A layout made from figures worked out elsewhere has none.
    virtual ReportQuery query() const { return {}; }

    // Column labels repeated at the top of every page; no fields: no page header.
    virtual ReportBand pageHeader() const { return {ReportBand::Kind::PageHeader, 0, {}}; }
    // Rows with the same key, one after the other, share a group header; an empty key for every
    // row means no groups.
    virtual QString groupKey(const ReportRecord&) const { return {}; }
    virtual ReportBand groupHeader(const ReportRecord&) const {
        return {ReportBand::Kind::GroupHeader, 0, {}};
    }
    // The detail row; index counts the detail rows of the report from 0.
    virtual ReportBand detail(const ReportRecord& row, int index) const {
        Q_UNUSED(row);
        Q_UNUSED(index);
        return {ReportBand::Kind::Detail, 0, {}};
    }
    // The sections between the headers and the report footer, in print order: by default a
    // group header where the group key changes and a detail row per row. A group header is kept
    // with the band after it and repeated on the pages its rows run onto.
    virtual std::vector<ReportBand> body(const ReportData& rows) const;

    ReportBand reportHeader() const;
    ReportBand pageFooter(int page, const QDateTime& printed) const;
    ReportBand reportFooter() const;

protected:
    static ReportField label(const QString& name, const QString& text, double x, double width);
    static ReportField field(const QString& name, const QString& text, double x, double width);
    // White for the first, third ... row, a light blue for the others.
    static QColor alternateBackground(int index);
    // A section of column labels, bold and ruled below.
    static ReportBand labelBand(ReportBand::Kind kind, std::vector<ReportField> labels);
};
