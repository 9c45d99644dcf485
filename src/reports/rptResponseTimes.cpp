#include "rptResponseTimes.h"

#include "CallLength.h"
#include "GroupResponseCallsReader.h"
#include "ResponseCallsReader.h"

#include <QLocale>

namespace {

const QColor Heading(0x1F, 0x4E, 0x79);
const QColor Muted(0x55, 0x55, 0x55);
const QColor Warning(0xB0, 0x00, 0x00);
constexpr double RowHeight = 5.5;
constexpr double ChartHeight = 52;

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

QString count(int value) {
    return english().toString(value);
}

QString share(const ResponseFigures& figures) {
    const std::optional<double> part = figures.overTargetShare();
    if (!part)
        return QStringLiteral("\u2013");
    return count(figures.overTarget) + " (" + english().toString(*part * 100, 'f', 1) + "%)";
}

QString perDay(int calls, int days) {
    return english().toString(static_cast<double>(calls) / days, 'f', 1);
}

QString targetText(qint64 seconds) {
    if (seconds % 60 == 0)
        return QString::number(seconds / 60) + (seconds == 60 ? " minute" : " minutes");
    return CallLength::minutesSeconds(seconds) + " (min:sec)";
}

QString day(const QDate& date) {
    return english().toString(date, "d MMM yyyy");
}

ReportField text(const QString& name, const QString& value, double x, double width,
                 Qt::Alignment alignment = Qt::AlignLeft) {
    ReportField field;
    field.name = name;
    field.text = value;
    field.x = x;
    field.width = width;
    field.alignment = alignment | Qt::AlignVCenter;
    return field;
}

ReportField number(const QString& name, const QString& value, double x, double width,
                   const QVariant& typed = {}) {
    ReportField field = text(name, value, x, width, Qt::AlignRight);
    field.value = typed;
    return field;
}

ReportBand section(const QString& name, const QString& title) {
    ReportBand band{ReportBand::Kind::Section, 12, {}};
    band.ruleBelow = true;
    ReportField heading = text(name, title, 0, ReportLayout::Width);
    heading.y = 4;
    heading.height = 7;
    heading.pointSize = 12;
    heading.bold = true;
    heading.color = Heading;
    band.add(heading);
    return band;
}

ReportBand note(const QString& name, const QString& value, double height = 6) {
    ReportBand band{ReportBand::Kind::Section, height, {}};
    ReportField line = text(name, value, 0, ReportLayout::Width);
    line.y = 1;
    line.pointSize = 8;
    line.color = Muted;
    band.add(line);
    return band;
}

ReportBand columns(std::vector<ReportField> labels) {
    ReportBand band{ReportBand::Kind::GroupHeader, 7, {}};
    band.ruleBelow = true;
    for (ReportField& label : labels) {
        label.bold = true;
        label.pointSize = 8.5;
    }
    band.fields = std::move(labels);
    return band;
}

ReportBand row(int index, std::vector<ReportField> fields) {
    ReportBand band{ReportBand::Kind::Detail, RowHeight,
                    index % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF4, 0xF4, 0xFF)};
    band.fields = std::move(fields);
    return band;
}

// The columns of the hour and weekday tables.
constexpr double CallsX = 40;
constexpr double MedianX = 72;
constexpr double Percentile90X = 108;
constexpr double OverTargetX = 146;

} // namespace

rptResponseTimes::rptResponseTimes(ResponseTimeFigures figures, QStringList callPointCodes,
                                   QString homeName)
    : m_figures(std::move(figures)), m_callPointCodes(std::move(callPointCodes)),
      m_homeName(std::move(homeName)) {}

std::optional<rptResponseTimes> rptResponseTimes::fromLog(const QSqlDatabase& db,
                                                          const ActivityPeriod& period,
                                                          const std::function<bool()>& keepGoing) {
    const qint64 target = ResponseCallsReader::targetSeconds(db);
    const std::optional<std::vector<ResponseCall>> calls =
        ResponseCallsReader::read(db, period, target, keepGoing);
    if (!calls)
        return std::nullopt;
    return rptResponseTimes(ResponseTimes::compute(*calls, period.from, period.to, target),
                            period.callPointCodes);
}

ReportChart rptResponseTimes::percentileChart(const QString& name, const QStringList& labels,
                                              const std::vector<ResponseFigures>& figures,
                                              qint64 targetSeconds) {
    ReportChart bars;
    bars.name = name;
    bars.labels = labels;
    for (const ResponseFigures& bucket : figures) {
        bars.values.push_back(bucket.percentile90
                                  ? std::optional<double>(*bucket.percentile90 / 60.0)
                                  : std::nullopt);
    }
    bars.target = targetSeconds / 60.0;
    bars.targetLabel = "Target " + targetText(targetSeconds);
    bars.unit = "min";
    return bars;
}

rptResponseTimes rptResponseTimes::fromGroup(const QSqlDatabase& central, const QString& homeName,
                                             const ActivityPeriod& period) {
    const GroupResponseCallsReader reader(central, homeName);
    return rptResponseTimes(
        ResponseTimes::compute(reader.read(period), period.from, period.to, reader.targetSeconds()),
        period.callPointCodes, homeName.trimmed());
}

QString rptResponseTimes::subHeader() const {
    const QString points = m_callPointCodes.isEmpty()
                               ? QStringLiteral("all call points")
                               : "call points " + m_callPointCodes.join(", ");
    const QString home = m_homeName.isEmpty() ? QString() : m_homeName + ": ";
    return home + english().toString(m_figures.from, "d MMM yyyy HH:mm:ss") + " to " +
           english().toString(m_figures.to, "d MMM yyyy HH:mm:ss") + ", " + points;
}

std::vector<ReportBand> rptResponseTimes::body(const ReportData&) const {
    std::vector<ReportBand> bands;
    summary(bands);

    QStringList hours;
    QStringList hourTicks;
    for (int hour = 0; hour < 24; ++hour) {
        hours << QString::asprintf("%02d:00\u2013%02d:59", hour, hour);
        hourTicks << QString::asprintf("%02d", hour);
    }
    buckets(bands, "Hour", "By hour of the day", "Hour", hours, hourTicks,
            {m_figures.byHour.begin(), m_figures.byHour.end()});
    QStringList days;
    QStringList dayTicks;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        days << english().dayName(weekday, QLocale::LongFormat);
        dayTicks << english().dayName(weekday, QLocale::ShortFormat);
    }
    buckets(bands, "Weekday", "By day of the week", "Day", days, dayTicks,
            {m_figures.byWeekday.begin(), m_figures.byWeekday.end()});
    callPoints(bands);
    overTarget(bands);
    residents(bands);
    return bands;
}

void rptResponseTimes::summary(std::vector<ReportBand>& bands) const {
    const ResponseFigures& all = m_figures.summary;
    bands.push_back(section("lblSummaryTitle", "Summary"));
    ReportBand tiles{ReportBand::Kind::Section, 19, QColor(0xF4, 0xF4, 0xFF)};
    const std::pair<QString, QString> figures[] = {
        {"Calls", count(all.calls)},
        {"Median time to cancel", CallLength::minutesSecondsOrDash(all.median)},
        {"90th percentile", CallLength::minutesSecondsOrDash(all.percentile90)},
        {"Longest", CallLength::minutesSecondsOrDash(all.longest)}};
    const double tileWidth = Width / 4;
    for (size_t i = 0; i < std::size(figures); ++i) {
        const double x = tileWidth * static_cast<double>(i) + 3;
        ReportField caption = text("lblSummaryCaption", figures[i].first, x, tileWidth - 3);
        caption.y = 2;
        caption.height = 5;
        caption.pointSize = 8;
        caption.color = Muted;
        tiles.add(caption);
        ReportField value = text("txtSummaryValue", figures[i].second, x, tileWidth - 3);
        value.y = 7.5;
        value.height = 9;
        value.pointSize = 18;
        value.bold = true;
        tiles.add(value);
    }
    bands.push_back(std::move(tiles));

    ReportBand lines{ReportBand::Kind::Section, 20, {}};
    const auto line = [&](const QString& name, const QString& caption, const QString& value,
                          double y, const QColor& colour = Qt::black) {
        ReportField label = text(name + "Caption", caption, 0, 62);
        label.y = y;
        label.height = RowHeight;
        label.bold = true;
        lines.add(label);
        ReportField figure = text(name, value, 62, Width - 62);
        figure.y = y;
        figure.height = RowHeight;
        figure.color = colour;
        lines.add(figure);
    };
    line("txtClosedOpen", "Closed / still open",
         count(all.closed()) + " closed, " + count(all.open) + " still open", 1.5);
    const QString over = all.closed() == 0
                             ? QStringLiteral("\u2013")
                             : count(all.overTarget) + " of " + count(all.closed()) +
                                   " closed calls (" +
                                   english().toString(*all.overTargetShare() * 100, 'f', 1) + "%)";
    line("txtOverTarget", "Over the target of " + targetText(m_figures.targetSeconds), over, 7,
         all.overTarget > 0 ? Warning : QColor(Qt::black));
    line("txtEscalated", "Escalated",
         count(all.escalated) + (all.escalated == 1 ? " call" : " calls"), 12.5);
    bands.push_back(std::move(lines));
    bands.push_back(
        note("lblMethod",
             "Time to cancel: from the call to its cancellation at the call point. Calls "
             "still open are counted as open, not as answered.",
             5));
    bands.push_back(note("lblNearestRank",
                         "Median and 90th percentile by the nearest-rank rule: of n times in "
                         "order, the one at rank n \u00d7 p / 100 rounded up (p = 50, 90).",
                         7));
}

void rptResponseTimes::buckets(std::vector<ReportBand>& bands, const QString& name,
                               const QString& title, const QString& bucketCaption,
                               const QStringList& labels, const QStringList& chartLabels,
                               const std::vector<ResponseFigures>& figures) const {
    bands.push_back(section("lbl" + name + "Title", title));
    ReportBand chart{ReportBand::Kind::Section, ChartHeight, {}};
    ReportField caption =
        text("lbl" + name + "Chart",
             "90th percentile time to cancel (minutes); red where it is over the target", 0, Width);
    caption.y = 1;
    caption.height = 5;
    caption.pointSize = 8;
    caption.color = Muted;
    chart.add(caption);
    ReportChart bars = percentileChart("cht" + name, chartLabels, figures, m_figures.targetSeconds);
    bars.y = 6;
    bars.width = Width;
    bars.height = ChartHeight - 8;
    chart.chart = std::move(bars);
    bands.push_back(std::move(chart));

    bands.push_back(
        columns({text("lbl" + name + "Caption", bucketCaption, 0, CallsX),
                 number("lblCallsCaption", "Calls", CallsX, MedianX - CallsX),
                 number("lblMedianCaption", "Median", MedianX, Percentile90X - MedianX),
                 number("lblPercentile90Caption", "90th percentile", Percentile90X,
                        OverTargetX - Percentile90X),
                 number("lblOverTargetCaption", "Over target", OverTargetX, Width - OverTargetX)}));
    for (size_t i = 0; i < figures.size(); ++i) {
        const ResponseFigures& bucket = figures[i];
        bands.push_back(
            row(static_cast<int>(i),
                {text("txt" + name, labels[static_cast<qsizetype>(i)], 0, CallsX),
                 number("txtCalls", count(bucket.calls), CallsX, MedianX - CallsX, bucket.calls),
                 number("txtMedian", CallLength::minutesSecondsOrDash(bucket.median), MedianX,
                        Percentile90X - MedianX),
                 number("txtPercentile90", CallLength::minutesSecondsOrDash(bucket.percentile90),
                        Percentile90X, OverTargetX - Percentile90X),
                 number("txtOverTarget", share(bucket), OverTargetX, Width - OverTargetX)}));
    }
}

void rptResponseTimes::callPoints(std::vector<ReportBand>& bands) const {
    constexpr double ResidentX = 50;
    constexpr double PointCallsX = 90;
    constexpr double PointMedianX = 104;
    constexpr double PointPercentileX = 122;
    constexpr double PointOverX = 142;
    constexpr double PointEscalatedX = 164;
    bands.push_back(section("lblCallPointsTitle", "By call point, slowest first"));
    if (m_figures.byCallPoint.empty()) {
        bands.push_back(note("lblNoCallPoints", "No calls in the period."));
        return;
    }
    bands.push_back(columns(
        {text("lblCallPointCaption", "Call point", 0, ResidentX),
         text("lblResidentCaption", "Resident", ResidentX, PointCallsX - ResidentX),
         number("lblCallsCaption", "Calls", PointCallsX, PointMedianX - PointCallsX),
         number("lblMedianCaption", "Median", PointMedianX, PointPercentileX - PointMedianX),
         number("lblPercentile90Caption", "90th pct.", PointPercentileX,
                PointOverX - PointPercentileX),
         number("lblOverTargetCaption", "Over target", PointOverX, PointEscalatedX - PointOverX),
         number("lblEscalatedCaption", "Escalated", PointEscalatedX, Width - PointEscalatedX)}));
    int index = 0;
    for (const CallPointResponse& point : m_figures.byCallPoint) {
        const ResponseFigures& figures = point.figures;
        bands.push_back(
            row(index++,
                {text("txtCallPoint", point.callPointCode + " - " + point.callPoint, 0, ResidentX),
                 text("txtResident", point.resident, ResidentX, PointCallsX - ResidentX),
                 number("txtCalls", count(figures.calls), PointCallsX, PointMedianX - PointCallsX,
                        figures.calls),
                 number("txtMedian", CallLength::minutesSecondsOrDash(figures.median), PointMedianX,
                        PointPercentileX - PointMedianX),
                 number("txtPercentile90", CallLength::minutesSecondsOrDash(figures.percentile90),
                        PointPercentileX, PointOverX - PointPercentileX),
                 number("txtOverTarget", share(figures), PointOverX, PointEscalatedX - PointOverX),
                 number("txtEscalated", count(figures.escalated), PointEscalatedX,
                        Width - PointEscalatedX, figures.escalated)}));
    }
}

void rptResponseTimes::overTarget(std::vector<ReportBand>& bands) const {
    constexpr double TimeX = 27;
    constexpr double PointX = 43;
    constexpr double ResidentX = 88;
    constexpr double LengthX = 120;
    constexpr double GroupsX = 148;
    bands.push_back(section("lblOverTargetTitle", "Calls over the target, longest first"));
    if (m_figures.overTarget.empty()) {
        bands.push_back(note("lblNoneOverTarget", "No call took longer than the target."));
        return;
    }
    bands.push_back(
        columns({text("lblDateCaption", "Date", 0, TimeX),
                 text("lblTimeCaption", "Time", TimeX, PointX - TimeX),
                 text("lblCallPointCaption", "Call point", PointX, ResidentX - PointX),
                 text("lblResidentCaption", "Resident", ResidentX, LengthX - ResidentX),
                 number("lblLengthCaption", "Time to cancel", LengthX, GroupsX - LengthX),
                 text("lblGroupsCaption", "Groups paged", GroupsX + 2, Width - GroupsX - 2)}));
    int index = 0;
    for (const ResponseCall& call : m_figures.overTarget) {
        bands.push_back(
            row(index++,
                {text("txtDate", english().toString(call.date, "ddd dd/MM/yyyy"), 0, TimeX),
                 text("txtTime", call.time.toString("HH:mm:ss"), TimeX, PointX - TimeX),
                 text("txtCallPoint", call.callPointCode + " - " + call.callPoint, PointX,
                      ResidentX - PointX),
                 text("txtResident", call.resident, ResidentX, LengthX - ResidentX),
                 number("txtLength", CallLength::minutesSecondsOrDash(call.seconds), LengthX,
                        GroupsX - LengthX),
                 text("txtGroups", call.groups.join(", "), GroupsX + 2, Width - GroupsX - 2)}));
    }
}

void rptResponseTimes::residents(std::vector<ReportBand>& bands) const {
    constexpr double RecentX = 70;
    constexpr double EarlierX = 110;
    constexpr double RiseX = 150;
    bands.push_back(section("lblResidentsTitle", "Residents calling more"));
    bands.push_back(note("lblResidentsRule",
                         "Calls per day " + day(m_figures.recentFrom) + " to " +
                             day(m_figures.recentTo) + " against the 28 days before (" +
                             day(m_figures.earlierFrom) + " to " + day(m_figures.earlierTo) +
                             "): listed at half again as many and two a day more."));
    if (m_figures.residentsCallingMore.empty()) {
        bands.push_back(note("lblNoResidents", "No resident is calling markedly more."));
        return;
    }
    bands.push_back(
        columns({text("lblResidentCaption", "Resident", 0, RecentX),
                 number("lblRecentCaption", "Last 7 days, a day", RecentX, EarlierX - RecentX),
                 number("lblEarlierCaption", "28 days before, a day", EarlierX, RiseX - EarlierX),
                 number("lblRiseCaption", "More a day", RiseX, Width - RiseX)}));
    int index = 0;
    for (const ResidentCallRise& rise : m_figures.residentsCallingMore) {
        const double more = static_cast<double>(rise.recentCalls) / ResponseTimes::RecentDays -
                            static_cast<double>(rise.earlierCalls) / ResponseTimes::EarlierDays;
        ReportField up =
            number("txtRise", "+" + english().toString(more, 'f', 1), RiseX, Width - RiseX);
        up.color = Warning;
        bands.push_back(row(index++, {text("txtResident", rise.resident, 0, RecentX),
                                      number("txtRecent",
                                             perDay(rise.recentCalls, ResponseTimes::RecentDays) +
                                                 " (" + count(rise.recentCalls) + " calls)",
                                             RecentX, EarlierX - RecentX),
                                      number("txtEarlier",
                                             perDay(rise.earlierCalls, ResponseTimes::EarlierDays) +
                                                 " (" + count(rise.earlierCalls) + " calls)",
                                             EarlierX, RiseX - EarlierX),
                                      up}));
    }
}
