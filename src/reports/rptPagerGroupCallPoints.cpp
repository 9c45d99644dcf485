#include "rptPagerGroupCallPoints.h"

#include "Database.h"
#include "DbValue.h"
#include "EscalationDelayText.h"
#include "FormatString.h"
#include "RememberedValues.h"
#include "ReportData.h"
#include "ReportQueries.h"

namespace {
constexpr double ResidentX = 100;
constexpr double GroupX = 10;
constexpr double DelayX = 100;
} // namespace

rptPagerGroupCallPoints::rptPagerGroupCallPoints(qint32 pagerGroupId, QString pagerGroupName,
                                                 bool surnameFirst)
    : m_pagerGroupId(pagerGroupId), m_pagerGroupName(std::move(pagerGroupName)),
      m_surnameFirst(surnameFirst) {}

rptPagerGroupCallPoints rptPagerGroupCallPoints::forGroup(const QSqlDatabase& db,
                                                          qint32 pagerGroupId) {
    const QString name =
        Database::scalar(db, "SELECT Name FROM PagerGroup WHERE ID = ?", {pagerGroupId}).toString();
    const bool surnameFirst =
        RememberedValues::getValue("Remember", "ResidentSortRule", "1") == "1";
    return rptPagerGroupCallPoints(pagerGroupId, name, surnameFirst);
}

ReportQuery rptPagerGroupCallPoints::query() const {
    return ReportQueries::pagerGroupCallPoints(m_pagerGroupId);
}

QString rptPagerGroupCallPoints::groupKey(const ReportRecord& row) const {
    return row.text("CallPointID");
}

ReportBand rptPagerGroupCallPoints::groupHeader(const ReportRecord& row) const {
    ReportBand band{ReportBand::Kind::GroupHeader, 9, {}};
    band.ruleBelow = true;
    ReportField point = field(
        "txtDisplayValue", FormatString("{0} ({1})", {row.text("DisplayValue"), row.text("Value")}),
        0, ResidentX);
    point.bold = true;
    point.pointSize = 10;
    band.add(point);
    const QString resident =
        m_surnameFirst ? FormatString("{0}, {1}", {row.text("Surname"), row.text("Firstname")})
                       : FormatString("{0} {1}", {row.text("Firstname"), row.text("Surname")});
    // A call point without a resident shows nothing rather than a lone comma.
    const bool hasResident = !row.text("Surname").isEmpty() || !row.text("Firstname").isEmpty();
    band.add(
        field("txtResident", hasResident ? resident : QString(), ResidentX, Width - ResidentX));
    return band;
}

ReportBand rptPagerGroupCallPoints::detail(const ReportRecord& row, int index) const {
    ReportBand band{ReportBand::Kind::Detail, 5.5, alternateBackground(index)};
    QString name = row.text("Name");
    if (row.value("PagerGroupID").toInt() == m_pagerGroupId)
        name += " *";
    ReportField group = field("txtName", name, GroupX, DelayX - GroupX);
    group.value = name;
    if (!DbValue::toBool(row.value("Enabled")))
        group.color = QColor(255, 0, 0);
    band.add(group);
    // Which step of the call each group is: at once, or only once the call has waited.
    band.add(field("txtEscalateAfter",
                   EscalationDelayText(row.value("EscalateAfterMinutes").toInt()), DelayX,
                   Width - DelayX));
    return band;
}
