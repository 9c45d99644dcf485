#pragma once

#include "ReportChart.h"

#include <QString>

// A chart as inline SVG, drawn from the same items as on the pages, in millimetres: the HTML
// export and the browser pages show the very chart the preview and the printer draw. Colours
// and sizes are attributes, never a style, so a page that allows no inline style shows it too.
namespace ReportChartSvg {

QString draw(const ReportChart& chart);

} // namespace ReportChartSvg
