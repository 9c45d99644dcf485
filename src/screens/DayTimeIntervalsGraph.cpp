#include "DayTimeIntervalsGraph.h"

#include "Clock.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinutesPerDay = 24 * 60;
constexpr int BandGap = 2;
constexpr int TickLength = 5;
constexpr int UncoveredStripHeight = 4;
constexpr int PreferredRowHeight = 24;
constexpr int NowMarkerRefreshMs = 30 * 1000;

const QColor Background(0xfb, 0xfb, 0xfb);
const QColor HourLine(0xe4, 0xe4, 0xe4);
const QColor QuarterDayLine(0xbc, 0xbc, 0xbc);
const QColor BandColour(0x2f, 0x6f, 0xb0);
const QColor NotInForceColour(0xa8, 0xa8, 0xa8);
const QColor UncoveredShade(0xf7, 0xd4, 0xd4);
const QColor UncoveredHatch(0xe3, 0x9a, 0x9a);
const QColor UncoveredStrip(0xc0, 0x1c, 0x1c);
const QColor NowMarkerColour(0xe0, 0x7b, 0x00);

const std::pair<int, const char*> ScaleLabels[] = {
    {0, "0:00"}, {6, "6:00"}, {12, "Noon"}, {18, "18:00"}, {24, "24:00"}};

int minutesSinceMidnight(const QTime& time) {
    return int(std::lround(time.msecsSinceStartOfDay() / 60000.0));
}

} // namespace

DayTimeIntervalsGraph::DayTimeIntervalsGraph(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The now-marker moves on by itself while the window stays open.
    m_nowTimer.setInterval(NowMarkerRefreshMs);
    connect(&m_nowTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void DayTimeIntervalsGraph::Clear() {
    m_intervals.clear();
    updateGeometry();
}

void DayTimeIntervalsGraph::Add(const QTime& start, const QTime& end, const QString& label,
                                bool inForce, const QString& toolTip) {
    m_intervals.append({start, end, label, inForce, toolTip});
    updateGeometry();
}

QString DayTimeIntervalsGraph::Item(int index) const {
    const Interval& interval = m_intervals.at(index);
    return interval.start.toString("HH:mm") + "~" + interval.end.toString("HH:mm");
}

void DayTimeIntervalsGraph::setDisplayNowMarker(bool on) {
    m_displayNowMarker = on;
    if (on)
        m_nowTimer.start();
    else
        m_nowTimer.stop();
}

void DayTimeIntervalsGraph::setMarkUncovered(bool on) {
    m_markUncovered = on;
}

QList<std::pair<int, int>> DayTimeIntervalsGraph::bands(const Interval& interval) {
    const int start = minutesSinceMidnight(interval.start);
    const int end = minutesSinceMidnight(interval.end);
    // Compared to the second, as the schedule itself is: 22:00:30 to 22:00:10 runs over midnight
    // even though both round to the same minute.
    if (interval.start > interval.end)
        return {{start, MinutesPerDay}, {0, end}};
    return {{start, end}};
}

QList<std::pair<int, int>> DayTimeIntervalsGraph::uncoveredMinutes() const {
    std::vector<bool> covered(MinutesPerDay, false);
    for (const Interval& interval : m_intervals)
        if (interval.inForce)
            for (const auto& [from, to] : bands(interval))
                std::fill(covered.begin() + from, covered.begin() + to, true);
    QList<std::pair<int, int>> gaps;
    int minute = 0;
    while (minute < MinutesPerDay) {
        if (covered[minute]) {
            ++minute;
            continue;
        }
        const int from = minute;
        while (minute < MinutesPerDay && !covered[minute])
            ++minute;
        gaps.append({from, minute});
    }
    return gaps;
}

QSize DayTimeIntervalsGraph::sizeHint() const {
    const int rows = std::max(1, Count());
    return {420, rows * PreferredRowHeight + fontMetrics().height() + TickLength + 10};
}

QSize DayTimeIntervalsGraph::minimumSizeHint() const {
    return {200, 12 + fontMetrics().height() + TickLength + 6};
}

QRectF DayTimeIntervalsGraph::dayArea() const {
    const QFontMetrics metrics = fontMetrics();
    // The scale's end labels sit centred on their ticks, so the day is inset by half a label.
    const int inset = metrics.horizontalAdvance("24:00") / 2 + 2;
    const QRectF day(inset, 2, width() - 2 * inset, height() - 4 - metrics.height() - TickLength);
    return day.width() <= 0 || day.height() <= 0 ? QRectF() : day;
}

QString DayTimeIntervalsGraph::toolTipAt(const QPoint& position) const {
    const QRectF day = dayArea();
    if (day.isEmpty() || !day.contains(position))
        return {};
    const int row = int((position.y() - day.top()) / (day.height() / std::max(1, Count())));
    return row < Count() ? m_intervals.at(row).toolTip : QString();
}

bool DayTimeIntervalsGraph::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void DayTimeIntervalsGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const QRectF day = dayArea();
    if (day.isEmpty())
        return;
    const auto xOf = [&](int minute) { return day.left() + day.width() * minute / MinutesPerDay; };

    painter.fillRect(day, Background);
    if (m_markUncovered) {
        for (const auto& [from, to] : uncoveredMinutes()) {
            const QRectF shade(QPointF(xOf(from), day.top()), QPointF(xOf(to), day.bottom()));
            painter.fillRect(shade, UncoveredShade);
            painter.fillRect(shade, QBrush(UncoveredHatch, Qt::BDiagPattern));
            painter.fillRect(QRectF(shade.left(), day.bottom() - UncoveredStripHeight,
                                    shade.width(), UncoveredStripHeight),
                             UncoveredStrip);
        }
    }
    for (int hour = 1; hour < 24; ++hour) {
        painter.setPen(QPen(hour % 6 == 0 ? QuarterDayLine : HourLine, 1));
        painter.drawLine(QPointF(xOf(hour * 60), day.top()), QPointF(xOf(hour * 60), day.bottom()));
    }

    const qreal rowHeight = day.height() / std::max(1, Count());
    const qreal stripRoom = m_markUncovered ? UncoveredStripHeight : 0;
    for (int row = 0; row < Count(); ++row) {
        const Interval& interval = m_intervals.at(row);
        const qreal top = day.top() + row * rowHeight + BandGap;
        const qreal bandHeight =
            std::max<qreal>(2, rowHeight - 2 * BandGap - (row == Count() - 1 ? stripRoom : 0));
        QRectF widest;
        for (const auto& [from, to] : bands(interval)) {
            // A window of a single minute or less still shows as a thin band.
            const QRectF band(xOf(from), top, std::max<qreal>(2, xOf(to) - xOf(from)), bandHeight);
            QPainterPath path;
            path.addRoundedRect(band, 3, 3);
            painter.fillPath(path, interval.inForce ? BandColour : NotInForceColour);
            if (band.width() > widest.width())
                widest = band;
        }
        if (interval.label.isEmpty() || bandHeight < metrics.height() - 2)
            continue;
        const QRectF textRect = widest.adjusted(4, 0, -4, 0);
        const QString text =
            metrics.elidedText(interval.label, Qt::ElideRight, int(textRect.width()));
        if (text.isEmpty() || text == QStringLiteral("…"))
            continue;
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawLine(day.bottomLeft(), day.bottomRight());
    for (int hour = 0; hour <= 24; ++hour) {
        const qreal x = xOf(hour * 60);
        const qreal length = hour % 6 == 0 ? TickLength : TickLength / 2.0;
        painter.drawLine(QPointF(x, day.bottom()), QPointF(x, day.bottom() + length));
    }
    for (const auto& [hour, caption] : ScaleLabels) {
        const QString text = QString::fromLatin1(caption);
        const qreal textWidth = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(xOf(hour * 60) - textWidth / 2, day.bottom() + TickLength,
                                textWidth, metrics.height()),
                         Qt::AlignCenter, text);
    }

    if (m_displayNowMarker && m_clock) {
        const qreal x = xOf(minutesSinceMidnight(m_clock->now().time()));
        painter.setPen(QPen(NowMarkerColour, 2));
        painter.drawLine(QPointF(x, day.top()), QPointF(x, day.bottom()));
        QPainterPath triangle;
        triangle.moveTo(x - 5, day.top());
        triangle.lineTo(x + 5, day.top());
        triangle.lineTo(x, day.top() + 6);
        triangle.closeSubpath();
        painter.fillPath(triangle, NowMarkerColour);
    }
}
