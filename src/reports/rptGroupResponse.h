#pragma once

#include "ReportLayout.h"

#include <QDateTime>
#include <QStringList>

// The care group's homes side by side for a period, from the central database: calls, still
// open, median and 90th percentile of the time to cancel, over each home's target, escalated,
// and the 90th percentiles as a bar chart.
class rptGroupResponse : public ReportLayout {
public:
    rptGroupResponse(QDateTime from, QDateTime to, QStringList homes)
        : m_from(std::move(from)), m_to(std::move(to)), m_homes(std::move(homes)) {}

    QString caption() const override { return "Group Response Times"; }
    QString title() const override { return "Response Times Across Homes"; }
    QString subHeader() const override;
    ReportQuery query() const override;
    ReportBand pageHeader() const override;
    ReportBand detail(const ReportRecord& row, int index) const override;

    // Seconds as minutes and two-digit seconds ("4:07"); empty for none.
    static QString minutesSeconds(const QVariant& seconds);

private:
    QDateTime m_from;
    QDateTime m_to;
    QStringList m_homes;
};
