#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

// A positioned item of a laid-out page, in millimetres from the page's top left corner.
struct ReportItem {
    enum class Kind { Text, Line, Rect };

    Kind kind = Kind::Text;
    QRectF rect;
    QString name;
    QString text;
    QColor color = Qt::black; // text or line colour
    QColor background;        // fill of a Rect
    double pointSize = 9;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    qint32 link = 0;
};

// One page of a laid-out report: what every page-based output draws.
struct ReportPage {
    std::vector<ReportItem> items;

    std::vector<const ReportItem*> named(const QString& name) const {
        std::vector<const ReportItem*> found;
        for (const ReportItem& item : items) {
            if (item.name == name)
                found.push_back(&item);
        }
        return found;
    }
    // The link of the text at a point, 0 when there is none.
    qint32 linkAt(const QPointF& pointMm) const {
        for (const ReportItem& item : items) {
            if (item.link != 0 && item.rect.contains(pointMm))
                return item.link;
        }
        return 0;
    }
};
