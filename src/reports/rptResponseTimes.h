#pragma once

#include "ActivityPeriod.h"
#include "ReportChart.h"
#include "ReportLayout.h"
#include "ResponseTimes.h"

#include <QSqlDatabase>

#include <functional>
#include <optional>

// How quickly calls were answered and when the home fell behind: the summary against the
// response target, the hours of the day and the days of the week (each with a chart), the call
// points slowest first, the calls over the target and the residents calling more. Made from
// figures, so any reader's figures give the same report.
class rptResponseTimes : public ReportLayout {
public:
    // callPointCodes: the call points the figures cover, all when empty. homeName: the home of
    // a care group's report, named above the period; empty for the home's own.
    rptResponseTimes(ResponseTimeFigures figures, QStringList callPointCodes,
                     QString homeName = {});

    // The report of the home's own log for the period, with the target of its settings row;
    // nothing when keepGoing answered false. A failing query throws DatabaseError.
    static std::optional<rptResponseTimes> fromLog(const QSqlDatabase& db,
                                                   const ActivityPeriod& period,
                                                   const std::function<bool()>& keepGoing = {});
    // The report of one home of the care group from the central database, with that home's
    // target; the period by the home's clock. Throws DatabaseError.
    static rptResponseTimes fromGroup(const QSqlDatabase& central, const QString& homeName,
                                      const ActivityPeriod& period);

    // The bars of the 90th percentile time to cancel, in minutes, one per bucket, against the
    // target; placed and sized by the caller.
    static ReportChart percentileChart(const QString& name, const QStringList& labels,
                                       const std::vector<ResponseFigures>& figures,
                                       qint64 targetSeconds);

    QString caption() const override { return "Response Times"; }
    QString title() const override { return "Response Times"; }
    QString subHeader() const override;
    std::vector<ReportBand> body(const ReportData& rows) const override;

    const ResponseTimeFigures& figures() const noexcept { return m_figures; }

private:
    void summary(std::vector<ReportBand>& bands) const;
    void buckets(std::vector<ReportBand>& bands, const QString& name, const QString& title,
                 const QString& bucketCaption, const QStringList& labels,
                 const QStringList& chartLabels, const std::vector<ResponseFigures>& figures) const;
    void callPoints(std::vector<ReportBand>& bands) const;
    void overTarget(std::vector<ReportBand>& bands) const;
    void residents(std::vector<ReportBand>& bands) const;

    ResponseTimeFigures m_figures;
    QStringList m_callPointCodes;
    QString m_homeName;
};
