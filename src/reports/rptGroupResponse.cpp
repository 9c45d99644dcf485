#include "rptGroupResponse.h"

#include "GroupReportQueries.h"
#include "ReportData.h"

#include <QLocale>

namespace {
constexpr double CallsX = 52;
constexpr double OpenX = 66;
constexpr double MedianX = 80;
constexpr double PercentileX = 96;
constexpr double OverX = 114;
constexpr double EscalatedX = 132;
constexpr double ChartX = 150;
constexpr double ChartWidth = ReportLayout::Width - ChartX;
const QString TimeFormat = QStringLiteral("dd MMM yyyy HH:mm");
} // namespace

QString rptGroupResponse::subHeader() const {
    return QLocale(QLocale::English).toString(m_from, TimeFormat) + " to " +
           QLocale(QLocale::English).toString(m_to, TimeFormat) +
           "; median and 90th percentile by the nearest-rank rule";
}

ReportQuery rptGroupResponse::query() const {
    return {GroupReportQueries::responseSql(),
            GroupReportQueries::responseParams(m_from, m_to, m_homes)};
}

ReportBand rptGroupResponse::pageHeader() const {
    const auto right = [](ReportField field) {
        field.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return field;
    };
    return labelBand(
        ReportBand::Kind::PageHeader,
        {label("lblHomeCaption", "Home", 0, CallsX),
         right(label("lblCallsCaption", "Calls", CallsX, OpenX - CallsX)),
         right(label("lblOpenCaption", "Open", OpenX, MedianX - OpenX)),
         right(label("lblMedianCaption", "Median", MedianX, PercentileX - MedianX)),
         right(label("lblPercentileCaption", "90th pct", PercentileX, OverX - PercentileX)),
         right(label("lblOverCaption", "Over target", OverX, EscalatedX - OverX)),
         right(label("lblEscalatedCaption", "Escalated", EscalatedX, ChartX - EscalatedX)),
         label("lblChartCaption", "  90th percentile", ChartX, ChartWidth)});
}

ReportBand rptGroupResponse::detail(const ReportRecord& row, int index) const {
    ReportBand band{ReportBand::Kind::Detail, 6, alternateBackground(index)};
    const auto number = [&](const QString& name, const QString& text, const QVariant& value,
                            double x, double width) {
        ReportField result = field(name, text, x, width);
        result.value = value;
        result.alignment = Qt::AlignRight | Qt::AlignVCenter;
        band.add(result);
    };
    const auto count = [&](const QString& name, const QString& column, double x, double width) {
        number(name, row.text(column), row.value(column), x, width);
    };
    ReportField home = field("txtHomeName", row.text("HomeName"), 0, CallsX);
    home.value = row.value("HomeName");
    band.add(home);
    count("txtCalls", "Calls", CallsX, OpenX - CallsX);
    count("txtOpenCalls", "OpenCalls", OpenX, MedianX - OpenX);
    number("txtMedian", minutesSeconds(row.value("Median")), {}, MedianX, PercentileX - MedianX);
    number("txtPercentile90", minutesSeconds(row.value("Percentile90")), {}, PercentileX,
           OverX - PercentileX);
    count("txtOverTarget", "OverTarget", OverX, EscalatedX - OverX);
    count("txtEscalated", "Escalated", EscalatedX, ChartX - EscalatedX);

    // The bar: this home's 90th percentile against the largest of the group, red where it is
    // over the home's own target.
    const double largest = row.value("LargestPercentile90").toDouble();
    const QVariant percentile = row.value("Percentile90");
    if (largest > 0 && !percentile.isNull()) {
        ReportField bar = field("picPercentile90Bar", QString(), ChartX + 2,
                                (ChartWidth - 4) * percentile.toDouble() / largest);
        bar.y = 1;
        bar.height = band.height - 2;
        const bool over = percentile.toLongLong() > row.value("TargetMinutes").toLongLong() * 60;
        bar.background = over ? QColor(0xC0, 0x39, 0x2B) : QColor(0x2E, 0x7D, 0x32);
        band.add(bar);
    }
    return band;
}

QString rptGroupResponse::minutesSeconds(const QVariant& seconds) {
    if (seconds.isNull())
        return {};
    const qint64 value = seconds.toLongLong();
    return QString("%1:%2").arg(value / 60).arg(value % 60, 2, 10, QChar('0'));
}
