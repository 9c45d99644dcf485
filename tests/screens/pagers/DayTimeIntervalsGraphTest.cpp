#include "DayTimeIntervalsGraph.h"

#include "ManualClock.h"

#include <QImage>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Stretches = QList<std::pair<int, int>>;

TEST(DayTimeIntervalsGraphTest, UncoveredStretchesFollowTheIntervalsOverMidnightToo) {
    DayTimeIntervalsGraph graph;
    EXPECT_EQ(graph.uncoveredMinutes(), (Stretches{{0, 1440}}));

    graph.Add(QTime(8, 0), QTime(20, 0));
    graph.Add(QTime(22, 0), QTime(6, 0));
    EXPECT_EQ(graph.Count(), 2);
    EXPECT_EQ(graph.Item(1), "22:00~06:00");
    EXPECT_EQ(graph.uncoveredMinutes(), (Stretches{{360, 480}, {1200, 1320}}));

    // Overlaps merge; an end of 23:59:59 reaches 24:00.
    graph.Add(QTime(5, 0), QTime(9, 0));
    graph.Add(QTime(19, 0), QTime(23, 59, 59));
    EXPECT_TRUE(graph.uncoveredMinutes().isEmpty());

    // A window not in force is drawn but covers nothing.
    graph.Clear();
    graph.Add(QTime(0, 0), QTime(23, 59, 59), "Switched off", false);
    EXPECT_EQ(graph.uncoveredMinutes(), (Stretches{{0, 1440}}));

    graph.Clear();
    EXPECT_EQ(graph.Count(), 0);
    // Over midnight to the second although both ends round to the same minute: the whole day.
    graph.Add(QTime(22, 0, 20), QTime(22, 0, 10));
    EXPECT_TRUE(graph.uncoveredMinutes().isEmpty());
}

TEST(DayTimeIntervalsGraphTest, PaintsBandsGapsAndTheNowMarkerWhereTheyBelong) {
    ManualClock clock(QDateTime(QDate(2026, 12, 7), QTime(12, 0)));
    DayTimeIntervalsGraph graph;
    graph.resize(500, 60);
    graph.setClock(&clock);
    graph.setMarkUncovered(true);
    graph.setDisplayNowMarker(true);
    graph.Add(QTime(22, 0), QTime(6, 0));

    // Where along a row through the band each colour shows, as fractions of the width.
    const QImage image = graph.grab().toImage();
    const auto where = [&](const QColor& colour) {
        QList<double> found;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, 20) == colour)
                found << double(x) / image.width();
        return found;
    };
    const auto within = [](const QList<double>& found, double from, double to) {
        return std::any_of(found.begin(), found.end(),
                           [&](double x) { return x >= from && x <= to; });
    };
    // The night band in two pieces, to 24:00 and from 0:00.
    const QList<double> band = where(QColor(0x2f, 0x6f, 0xb0));
    EXPECT_TRUE(within(band, 0.92, 0.97));
    EXPECT_TRUE(within(band, 0.04, 0.2));
    EXPECT_FALSE(within(band, 0.3, 0.85));
    // The day between is shaded as uncovered, and the marker stands at noon.
    EXPECT_TRUE(within(where(QColor(0xf7, 0xd4, 0xd4)), 0.3, 0.85));
    const QList<double> marker = where(QColor(0xe0, 0x7b, 0x00));
    ASSERT_FALSE(marker.isEmpty());
    EXPECT_TRUE(within(marker, 0.48, 0.52));
    EXPECT_FALSE(within(marker, 0.0, 0.45));
}

} // namespace
