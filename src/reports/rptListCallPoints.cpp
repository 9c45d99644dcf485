#include "rptListCallPoints.h"

#include "DbValue.h"
#include "ReportData.h"
#include "ReportQueries.h"

namespace {
constexpr double NameX = 18;
constexpr double PersonalisedX = 82;
constexpr double FirstnameX = 114;
constexpr double SurnameX = 150;
} // namespace

ReportQuery rptListCallPoints::query() const {
    return ReportQueries::callPointList(m_withoutPagerGroup);
}

ReportBand rptListCallPoints::pageHeader() const {
    return labelBand(
        ReportBand::Kind::PageHeader,
        {label("lblCallPointCaption", "Call Point", 0, PersonalisedX),
         label("lblPersonalisedCaption", "Is Personalised?", PersonalisedX,
               FirstnameX - PersonalisedX),
         label("lblResidentCaption", "Current Resident", FirstnameX, Width - FirstnameX)});
}

ReportBand rptListCallPoints::detail(const ReportRecord& row, int index) const {
    ReportBand band{ReportBand::Kind::Detail, 5.5, alternateBackground(index)};
    const auto bound = [&](const QString& name, const QString& column, double x, double width) {
        ReportField result = field(name, row.text(column), x, width);
        result.value = row.value(column);
        band.add(result);
    };
    bound("txtValue", "Value", 0, NameX);
    bound("txtDisplayValue", "DisplayValue", NameX, PersonalisedX - NameX);
    const bool personalised = DbValue::toBool(row.value("IsPersonalisedCallpoint"));
    band.add(field("txtIsPersonalisedCallpoint", personalised ? "True" : "", PersonalisedX,
                   FirstnameX - PersonalisedX));
    bound("txtFirstname", "Firstname", FirstnameX, SurnameX - FirstnameX);
    bound("txtSurname", "Surname", SurnameX, Width - SurnameX);
    return band;
}
