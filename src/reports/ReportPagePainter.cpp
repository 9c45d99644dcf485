#include "ReportPagePainter.h"

#include "ReportDocument.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double MmPerInch = 25.4;

QRectF toDevice(const QRectF& mm, double dotsPerMm) {
    return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                  mm.height() * dotsPerMm);
}

} // namespace

namespace ReportPagePainter {

void paint(QPainter& painter, const ReportPage& page, double dotsPerInch) {
    const double dotsPerMm = dotsPerInch / MmPerInch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportItem& item : page.items) {
        const QRectF rect = toDevice(item.rect, dotsPerMm);
        switch (item.kind) {
        case ReportItem::Kind::Rect:
            painter.fillRect(rect, item.background);
            break;
        case ReportItem::Kind::Line:
            painter.fillRect(rect, item.color);
            break;
        case ReportItem::Kind::Text: {
            if (item.text.isEmpty())
                break;
            QFont font("DejaVu Sans");
            font.setStyleHint(QFont::SansSerif);
            // No shaping for Latin text: no ligature glyph stands for "ff" or "fi", so a PDF
            // reader's search finds a name as it was typed.
            font.setStyleStrategy(QFont::PreferNoShaping);
            // Sized in the device's own pixels, so every device prints the same page.
            font.setPixelSize(qMax(1, qRound(item.pointSize / 72.0 * dotsPerInch)));
            font.setBold(item.bold);
            painter.setFont(font);
            painter.setPen(item.color);
            const QString text =
                QFontMetricsF(font).elidedText(item.text, Qt::ElideRight, rect.width());
            painter.drawText(rect, static_cast<int>(item.alignment) | Qt::TextSingleLine, text);
            break;
        }
        }
    }
    painter.restore();
}

QImage render(const ReportDocument& document, int pageIndex, double dotsPerInch) {
    const double dotsPerMm = dotsPerInch / MmPerInch;
    QImage image(qRound(document.pageSizeMm.width() * dotsPerMm),
                 qRound(document.pageSizeMm.height() * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, document.pages[pageIndex], dotsPerInch);
    return image;
}

} // namespace ReportPagePainter
