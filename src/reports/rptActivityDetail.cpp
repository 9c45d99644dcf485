#include "rptActivityDetail.h"

#include "DbValue.h"
#include "ReportData.h"
#include "ReportFormat.h"
#include "ReportQueries.h"

namespace {
constexpr double TimesX = 66;
constexpr double LengthX = 150;
constexpr double PagersX = 10;
constexpr double UserX = 32;
constexpr double GroupX = 82;
constexpr double SentX = 128;
} // namespace

ReportQuery rptActivityDetail::query() const {
    return m_transactionId != 0 ? ReportQueries::activityDetail(m_transactionId)
                                : ReportQueries::activityDetailForPeriod(m_period);
}

QString rptActivityDetail::groupKey(const ReportRecord& row) const {
    return row.text("TransID");
}

ReportBand rptActivityDetail::groupHeader(const ReportRecord& row) const {
    ReportBand band{ReportBand::Kind::GroupHeader, 19, {}};
    band.ruleAbove = true;
    const auto caption = [&](const QString& name, const QString& text, double x, double width,
                             double y) {
        ReportField result = label(name, text, x, width);
        result.y = y;
        result.height = 5;
        result.pointSize = 8;
        return result;
    };
    const auto value = [&](const QString& name, const QString& text, double x, double width) {
        ReportField result = field(name, text, x, width);
        result.y = 7;
        result.height = 5.5;
        return result;
    };
    band.add(caption("lblCallPointCaption", "Call Point", 0, TimesX, 1.5));
    band.add(caption("lblDateTimeCaption", "Date/Time", TimesX, LengthX - TimesX, 1.5));
    band.add(caption("lblDurationCaption", "Duration (min:sec)", LengthX, Width - LengthX, 1.5));
    band.add(value("lblCallPoint", ReportFormat::callPoint(row), 0, TimesX));
    band.add(value("txtCallTimes", ReportFormat::callTimes(row), TimesX, LengthX - TimesX));
    band.add(value("txtTotalTimeLength", ReportFormat::callLength(row, m_lengths), LengthX,
                   Width - LengthX));
    band.add(caption("lblPagersCaption", "Pagers", 0, PagersX + 20, 13.5));
    band.add(caption("lblSentCaption", "Sent", SentX, Width - SentX, 13.5));
    return band;
}

ReportBand rptActivityDetail::detail(const ReportRecord& row, int) const {
    ReportBand band{ReportBand::Kind::Detail, 5.5, {}};
    ReportField number = field("txtPagerNumber", row.text("PagerNumber"), PagersX, UserX - PagersX);
    number.value = row.value("PagerNumber");
    band.add(number);
    ReportField user = field("txtPagerUser", row.text("PagerUser"), UserX, GroupX - UserX);
    user.value = row.value("PagerUser");
    band.add(user);
    // The group column's own name stands for "no group".
    QString group = row.text("PagerGroup");
    if (group == "PagerGroup")
        group.clear();
    // A page to a group that is paged only once a call has waited.
    if (DbValue::toBool(row.value("IsEscalation")))
        group += " (escalation)";
    band.add(field("txtPagerGroup", group, GroupX, SentX - GroupX)).value = group;
    ReportField sent = field("txtPageSent", ReportFormat::pageSent(row), SentX, Width - SentX);
    // A page that never left stands out: the log says nobody was reached by it.
    if (row.value("PageState").toInt() == 2)
        sent.color = QColor(0xB0, 0x00, 0x00);
    band.add(sent);
    return band;
}
