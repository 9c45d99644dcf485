#pragma once

#include "ReportExporter.h"

// Plain text: one line per printed line, the columns at fixed character positions.
class TextReportExporter : public ReportExporter {
public:
    void write(const ReportDocument& document, const QString& path) const override;
};
