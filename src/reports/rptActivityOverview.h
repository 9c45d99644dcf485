#pragma once

#include "ActivityPeriod.h"
#include "CallLength.h"
#include "ReportLayout.h"

// One line per call of a period, grouped by day, newest first, with the pages that left for it.
// A call line links to its detail.
class rptActivityOverview : public ReportLayout {
public:
    explicit rptActivityOverview(ActivityPeriod period) : m_period(std::move(period)) {}

    QString caption() const override { return "Activity Report Overview"; }
    QString title() const override { return "Activity Report Overview"; }
    ReportQuery query() const override;
    ReportBand pageHeader() const override;
    QString groupKey(const ReportRecord& row) const override;
    ReportBand groupHeader(const ReportRecord& row) const override;
    ReportBand detail(const ReportRecord& row, int index) const override;

private:
    ActivityPeriod m_period;
    CallLength m_lengths;
};
