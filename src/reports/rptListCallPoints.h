#pragma once

#include "ReportLayout.h"

// Every call point (or those in no pager group) with its current resident.
class rptListCallPoints : public ReportLayout {
public:
    explicit rptListCallPoints(bool withoutPagerGroup) : m_withoutPagerGroup(withoutPagerGroup) {}

    QString caption() const override { return "List of Call Points"; }
    QString title() const override { return "Activity report"; }
    ReportQuery query() const override;
    ReportBand pageHeader() const override;
    ReportBand detail(const ReportRecord& row, int index) const override;

private:
    bool m_withoutPagerGroup;
};
