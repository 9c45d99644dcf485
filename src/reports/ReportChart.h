#pragma once

#include "ReportPage.h"

#include <QStringList>

#include <optional>
#include <vector>

// A bar chart of a section: one bar per label, bars above the target drawn in red, the target
// as a line across. It becomes ordinary items of the page (rectangles, lines, texts), so the
// preview, the printer, PDF and TIFF draw it as they draw the rest, and the HTML export draws
// the same items as SVG.
struct ReportChart {
    QString name;
    QStringList labels;
    // A bar's height in the chart's unit; none: no bar (nothing to measure there).
    std::vector<std::optional<double>> values;
    // The line across; 0: none.
    double target = 0;
    QString targetLabel;
    // Written after the numbers of the scale ("min").
    QString unit;
    // Millimetres from the section's top left.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The chart's items, in millimetres from the section's top left.
    std::vector<ReportItem> items() const;
};
