#pragma once

#include "ActivityPeriod.h"
#include "CallLength.h"
#include "ReportLayout.h"

// Each call with every pager it paged and when each page left (or that it never did): one
// call's, or every call's of a period.
class rptActivityDetail : public ReportLayout {
public:
    explicit rptActivityDetail(qint32 transactionId) : m_transactionId(transactionId) {}
    explicit rptActivityDetail(ActivityPeriod period) : m_period(std::move(period)) {}

    QString caption() const override { return "Activity Report Detail"; }
    QString title() const override { return "Activity Report Detail"; }
    ReportQuery query() const override;
    QString groupKey(const ReportRecord& row) const override;
    ReportBand groupHeader(const ReportRecord& row) const override;
    ReportBand detail(const ReportRecord& row, int index) const override;

private:
    qint32 m_transactionId = 0;
    ActivityPeriod m_period;
    CallLength m_lengths;
};
