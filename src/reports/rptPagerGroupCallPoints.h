#pragma once

#include "ReportLayout.h"

#include <QSqlDatabase>

// The call points of one pager group, each once with every group it belongs to; the report's
// own group is marked " *" and disabled groups are red.
class rptPagerGroupCallPoints : public ReportLayout {
public:
    // surnameFirst follows the remembered resident sort rule.
    rptPagerGroupCallPoints(qint32 pagerGroupId, QString pagerGroupName, bool surnameFirst);
    // The report for the stored group, names ordered by the remembered "ResidentSortRule".
    // Throws DatabaseError when the group's name cannot be read.
    static rptPagerGroupCallPoints forGroup(const QSqlDatabase& db, qint32 pagerGroupId);

    QString caption() const override { return "Call Points for Pager Group"; }
    QString title() const override { return "Callpoints for Pager Group"; }
    QString subHeader() const override { return "Pager Group: " + m_pagerGroupName; }
    ReportQuery query() const override;
    QString groupKey(const ReportRecord& row) const override;
    ReportBand groupHeader(const ReportRecord& row) const override;
    ReportBand detail(const ReportRecord& row, int index) const override;

private:
    qint32 m_pagerGroupId;
    QString m_pagerGroupName;
    bool m_surnameFirst;
};
