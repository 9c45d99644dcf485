#pragma once

#include "ReportExporter.h"

// Adobe Acrobat: the pages as drawn, with real (selectable) text.
class PdfReportExporter : public ReportExporter {
public:
    void write(const ReportDocument& document, const QString& path) const override;
};
