#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QTimer>
#include <QWidget>

class Clock;

// A 24-hour day drawn as a scale with one band per interval of time of day. A window that runs
// over midnight is drawn as two bands, to 24:00 and from 0:00. Optionally the stretches of the
// day that no interval covers are shaded, so that hours nobody is paged in stand out, and a
// marker shows the current time.
class DayTimeIntervalsGraph : public QWidget {
    Q_OBJECT
public:
    explicit DayTimeIntervalsGraph(QWidget* parent = nullptr);

    void Clear();
    // Both ends count; the label, when given, is written on the band. An interval that is not
    // in force (a group switched off) is drawn grey and covers nothing. The tool tip, when given,
    // shows while the mouse rests on the interval's row.
    void Add(const QTime& start, const QTime& end, const QString& label = {}, bool inForce = true,
             const QString& toolTip = {});
    int Count() const { return int(m_intervals.size()); }
    // The interval as its two times' text joined by "~", such as "22:00~06:00".
    QString Item(int index) const;

    bool DisplayNowMarker() const { return m_displayNowMarker; }
    void setDisplayNowMarker(bool on);
    // The marker needs a clock; without one it is not drawn.
    void setClock(const Clock* clock) { m_clock = clock; }

    bool MarkUncovered() const { return m_markUncovered; }
    void setMarkUncovered(bool on);
    // The stretches of the day, in minutes since midnight [from, to), that no interval in force
    // covers.
    QList<std::pair<int, int>> uncoveredMinutes() const;

    void Paint() { update(); }

    // The tool tip of the interval whose row is at that point; empty elsewhere.
    QString toolTipAt(const QPoint& position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Interval {
        QTime start;
        QTime end;
        QString label;
        bool inForce;
        QString toolTip;
    };
    // The area of the day's bands, above the scale; empty when the widget is too small.
    QRectF dayArea() const;
    // One band as minutes since midnight, rounded; an interval over midnight gives two.
    static QList<std::pair<int, int>> bands(const Interval& interval);

    QList<Interval> m_intervals;
    bool m_displayNowMarker = false;
    bool m_markUncovered = false;
    const Clock* m_clock = nullptr;
    QTimer m_nowTimer;
};
