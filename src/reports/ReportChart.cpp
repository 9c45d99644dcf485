#include "ReportChart.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ScaleWidthMm = 14;
constexpr double LabelHeightMm = 5;
constexpr double TopRoomMm = 5;
constexpr double LineMm = 0.25;
constexpr double ScalePoints = 6.5;

const QColor Bar(0x2E, 0x75, 0xB6);
const QColor BarOverTarget(0xC0, 0x39, 0x2B);
const QColor Grid(0xD0, 0xD0, 0xD0);
const QColor Axis(0x60, 0x60, 0x60);
const QColor TargetLine(0xE6, 0x7E, 0x22);

// A round step for the scale that gives three to six lines up to the top value.
double scaleStep(double top) {
    const double rough = top / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * magnitude >= rough)
            return factor * magnitude;
    }
    return 10 * magnitude;
}

ReportItem rect(ReportItem::Kind kind, const QString& name, const QRectF& at,
                const QColor& colour) {
    ReportItem item;
    item.kind = kind;
    item.name = name;
    item.rect = at;
    if (kind == ReportItem::Kind::Rect)
        item.background = colour;
    else
        item.color = colour;
    return item;
}

ReportItem text(const QString& name, const QString& value, const QRectF& at,
                Qt::Alignment alignment, const QColor& colour = Qt::black) {
    ReportItem item;
    item.name = name;
    item.text = value;
    item.rect = at;
    item.pointSize = ScalePoints;
    item.alignment = alignment;
    item.color = colour;
    return item;
}

QString number(double value) {
    return QString::number(value, 'g', 4);
}

} // namespace

std::vector<ReportItem> ReportChart::items() const {
    std::vector<ReportItem> result;
    const double left = x + ScaleWidthMm;
    const double right = x + width;
    const double top = y + TopRoomMm;
    const double bottom = y + height - LabelHeightMm;
    double highest = target;
    for (const std::optional<double>& value : values)
        highest = std::max(highest, value.value_or(0));
    const double step = scaleStep(highest > 0 ? highest * 1.1 : 1);
    const double scaleTop = std::ceil((highest > 0 ? highest * 1.05 : 1) / step) * step;
    const auto yOf = [&](double value) { return bottom - (bottom - top) * value / scaleTop; };

    for (double line = 0; line <= scaleTop + step / 2; line += step) {
        const double at = yOf(line);
        if (line > 0)
            result.push_back(rect(ReportItem::Kind::Line, name + "Grid",
                                  QRectF(left, at, right - left, LineMm), Grid));
        result.push_back(text(name + "Scale", number(line) + (line > 0 ? " " + unit : QString()),
                              QRectF(x, at - 2, ScaleWidthMm - 1.5, 4),
                              Qt::AlignRight | Qt::AlignVCenter, Axis));
    }

    const double slot = (right - left) / std::max<qsizetype>(1, labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const double slotLeft = left + slot * static_cast<double>(i);
        const std::optional<double> value =
            static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : std::nullopt;
        if (value && *value > 0) {
            const bool over = target > 0 && *value > target;
            result.push_back(
                rect(ReportItem::Kind::Rect, name + "Bar",
                     QRectF(slotLeft + slot * 0.15, yOf(*value), slot * 0.7, bottom - yOf(*value)),
                     over ? BarOverTarget : Bar));
        }
        result.push_back(text(name + "Label", labels[i],
                              QRectF(slotLeft, bottom + 0.5, slot, LabelHeightMm - 0.5),
                              Qt::AlignHCenter | Qt::AlignTop, Axis));
    }
    result.push_back(rect(ReportItem::Kind::Line, name + "Axis",
                          QRectF(left, bottom, right - left, LineMm), Axis));
    if (target > 0) {
        const double at = yOf(target);
        result.push_back(rect(ReportItem::Kind::Line, name + "Target",
                              QRectF(left, at - LineMm, right - left, 2 * LineMm), TargetLine));
        // Above the bars, where no bar can hide it.
        result.push_back(text(name + "TargetLabel", "\u2014 " + targetLabel,
                              QRectF(right - 60, y, 60, TopRoomMm),
                              Qt::AlignRight | Qt::AlignVCenter, QColor(0xA0, 0x50, 0x00)));
    }
    return result;
}
