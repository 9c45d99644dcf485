#pragma once

#include "ReportBand.h"
#include "ReportPage.h"

#include <QSizeF>

// A report laid out: its sections in reading order, each page's footer where that page ends (for
// the row-based exports), and its pages (for the preview, the printer, PDF and TIFF).
struct ReportDocument {
    QString caption;
    QString title;
    QSizeF pageSizeMm{210, 297};
    std::vector<ReportBand> bands;
    std::vector<ReportPage> pages;
};
