#include "ReportChartSvg.h"

namespace {

QString mm(double value) {
    return QString::number(value, 'f', 1) + "mm";
}

QString number(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

namespace ReportChartSvg {

QString draw(const ReportChart& chart) {
    QString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" +
                  mm(chart.x + chart.width) + "\" height=\"" + mm(chart.height) +
                  "\" viewBox=\"0 " + number(chart.y) + " " + number(chart.x + chart.width) + " " +
                  number(chart.height) + "\" role=\"img\" aria-label=\"" +
                  chart.name.toHtmlEscaped() + "\">";
    for (const ReportItem& item : chart.items()) {
        const QRectF& r = item.rect;
        if (item.kind != ReportItem::Kind::Text) {
            const QColor fill = item.kind == ReportItem::Kind::Rect ? item.background : item.color;
            svg += "<rect x=\"" + number(r.x()) + "\" y=\"" + number(r.y()) + "\" width=\"" +
                   number(r.width()) + "\" height=\"" + number(r.height()) + "\" fill=\"" +
                   fill.name() + "\"/>";
            continue;
        }
        QString anchor = "start";
        double x = r.left();
        if (item.alignment & Qt::AlignRight) {
            anchor = "end";
            x = r.right();
        } else if (item.alignment & Qt::AlignHCenter) {
            anchor = "middle";
            x = r.center().x();
        }
        // Text sizes in points, the drawing in millimetres.
        const double size = item.pointSize * 25.4 / 72;
        const double y = item.alignment & Qt::AlignTop      ? r.top() + size
                         : item.alignment & Qt::AlignBottom ? r.bottom()
                                                            : r.center().y() + size * 0.35;
        svg += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" font-size=\"" + number(size) +
               "\" text-anchor=\"" + anchor + "\" fill=\"" + item.color.name() + "\">" +
               item.text.toHtmlEscaped() + "</text>";
    }
    return svg + "</svg>";
}

} // namespace ReportChartSvg
