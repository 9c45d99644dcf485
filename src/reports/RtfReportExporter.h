#pragma once

#include "ReportExporter.h"

// Rich Text for a word processor: one paragraph per printed line, the columns on tab stops.
class RtfReportExporter : public ReportExporter {
public:
    void write(const ReportDocument& document, const QString& path) const override;
};
