#pragma once

#include <QImage>

class QPainter;
struct ReportPage;
struct ReportDocument;

// Draws laid-out pages: onto any painter (screen, printer, PDF) and into images (TIFF, preview).
namespace ReportPagePainter {

// Draws the page with the painter's device's resolution; the page's top left is at the origin.
void paint(QPainter& painter, const ReportPage& page, double dotsPerInch);
// The whole page as a white image at the given resolution.
QImage render(const ReportDocument& document, int pageIndex, double dotsPerInch);

} // namespace ReportPagePainter
