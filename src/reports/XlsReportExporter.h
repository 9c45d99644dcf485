#pragma once

#include "ReportExporter.h"

// An Excel 97 workbook (BIFF8 in a compound file) with one sheet: one spreadsheet row per
// printed line, one column per report column; numbers are number cells, the rest text cells.
class XlsReportExporter : public ReportExporter {
public:
    void write(const ReportDocument& document, const QString& path) const override;
};
