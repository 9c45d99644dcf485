#include "rptActivityOverview.h"

#include "ReportData.h"
#include "ReportFormat.h"
#include "ReportQueries.h"

namespace {
constexpr double TimesX = 66;
constexpr double PagesX = 136;
constexpr double LengthX = 156;
} // namespace

ReportQuery rptActivityOverview::query() const {
    return ReportQueries::activityOverview(m_period);
}

ReportBand rptActivityOverview::pageHeader() const {
    ReportField length =
        label("lblDurationCaption", "Duration (min:sec)", LengthX, Width - LengthX);
    length.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ReportField pages = label("lblPagesCaption", "Pages", PagesX, LengthX - PagesX);
    pages.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return labelBand(ReportBand::Kind::PageHeader,
                     {label("lblCallPointCaption", "Call Point", 0, TimesX),
                      label("lblDateTimeCaption", "Date/Time", TimesX, PagesX - TimesX), pages,
                      length});
}

QString rptActivityOverview::groupKey(const ReportRecord& row) const {
    return row.text("FormattedCallStart");
}

ReportBand rptActivityOverview::groupHeader(const ReportRecord& row) const {
    ReportBand band{ReportBand::Kind::GroupHeader, 9, {}};
    ReportField day = field("txtFormattedCallStart",
                            ReportFormat::dayHeading(row.text("FormattedCallStart")), 0, Width);
    day.y = 2;
    day.pointSize = 10;
    day.bold = true;
    day.color = QColor(0x1F, 0x4E, 0x79);
    band.add(day);
    return band;
}

ReportBand rptActivityOverview::detail(const ReportRecord& row, int) const {
    ReportBand band{ReportBand::Kind::Detail, 5.5, {}};
    ReportField point = field("lblCallPoint", ReportFormat::callPoint(row), 0, TimesX);
    point.link = row.value("TransID").toInt();
    point.color = QColor(0x00, 0x33, 0x99);
    band.add(point);
    band.add(field("txtCallTimes", ReportFormat::callTimes(row), TimesX, PagesX - TimesX));
    ReportField pages = field("txtPagesSent", row.text("PagesSent"), PagesX, LengthX - PagesX);
    pages.value = row.value("PagesSent");
    pages.alignment = Qt::AlignRight | Qt::AlignVCenter;
    band.add(pages);
    ReportField length = field("txtTotalTimeLength", ReportFormat::callLength(row, m_lengths),
                               LengthX, Width - LengthX);
    length.alignment = Qt::AlignRight | Qt::AlignVCenter;
    band.add(length);
    return band;
}
