#pragma once

#include "ReportExporter.h"

// A multi-page TIFF: one image directory per page, deflate-compressed colour at 150 dpi.
class TiffReportExporter : public ReportExporter {
public:
    void write(const ReportDocument& document, const QString& path) const override;
};
