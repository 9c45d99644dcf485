#pragma once

#include "ReportExporter.h"

// A multi-page TIFF: one image directory per page, black and white at 200 dpi in CCITT group 4,
// as fax and document systems read it.
class TiffReportExporter : public ReportExporter {
public:
    void write(const ReportDocument& document, const QString& path) const override;
};
