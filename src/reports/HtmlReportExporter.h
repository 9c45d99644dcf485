#pragma once

#include "ReportExporter.h"

// One standalone HTML5 file: the sections one below the other, the columns where they print.
class HtmlReportExporter : public ReportExporter {
public:
    void write(const ReportDocument& document, const QString& path) const override;
};
