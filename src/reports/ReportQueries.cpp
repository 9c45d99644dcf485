#include "ReportQueries.h"

#include "DbValue.h"

namespace {

// Call lengths are worked out on an inner query so the outer one can name them.
const QString CallLengthColumns =
    "SELECT *, Seconds / 60 AS Minutes, Seconds - (Seconds / 60) * 60 AS TrueSeconds, "
    "(Seconds / 60) || ':' || printf('%02d', Seconds - (Seconds / 60) * 60) AS TotalTimeLength, "
    "strftime('%d/%m/%Y', CallStart) AS FormattedCallStart FROM (SELECT *, "
    "CAST(strftime('%s', CallEnd) AS INTEGER) - CAST(strftime('%s', CallStart) AS INTEGER) "
    "AS Seconds ";

const QString PagerJoin = "FROM CallTransactions LEFT JOIN CallTransactionPagers "
                          "ON CallTransactions.TransID = CallTransactionPagers.TransactionID ";

// CallStart is stored as "yyyy-MM-dd HH:mm:ss", so text comparison is time order and the
// index on CallStart serves the range.
QString periodCondition(const ActivityPeriod& period, QVariantList& params) {
    QString condition = "WHERE CallStart >= ? AND CallStart <= ?";
    params << DbValue::fromDateTime(period.from) << DbValue::fromDateTime(period.to);
    if (!period.callPointCodes.isEmpty()) {
        QStringList marks;
        for (const QString& code : period.callPointCodes) {
            marks << "?";
            params << code;
        }
        condition += " AND CallPointCode IN (" + marks.join(", ") + ")";
    }
    return condition;
}

} // namespace

namespace ReportQueries {

ReportQuery activityOverview(const ActivityPeriod& period) {
    ReportQuery query;
    query.sql = CallLengthColumns + "FROM CallTransactions " +
                periodCondition(period, query.params) + ") ORDER BY CallStart DESC, TransID DESC";
    return query;
}

ReportQuery activityDetail(qint32 transactionId) {
    return {CallLengthColumns + PagerJoin + "WHERE CallTransactions.TransID = ?) ORDER BY ID",
            {transactionId}};
}

ReportQuery activityDetailForPeriod(const ActivityPeriod& period) {
    ReportQuery query;
    query.sql = CallLengthColumns + PagerJoin + periodCondition(period, query.params) +
                ") ORDER BY CallStart DESC, TransID DESC, ID";
    return query;
}

ReportQuery callPointList(bool withoutPagerGroup) {
    QString sql = "SELECT * FROM CallPoints "
                  "LEFT JOIN Residents ON CallPoints.CurrentResident = Residents.ID ";
    if (withoutPagerGroup)
        sql += "WHERE CallPoints.ID NOT IN (SELECT CallPointId FROM CallPointsPagerGroups "
               "INNER JOIN PagerGroup ON CallPointsPagerGroups.PagerGroupId = PagerGroup.ID) ";
    sql += "ORDER BY CAST(Value AS INTEGER), CallPoints.ID";
    return {sql, {}};
}

ReportQuery pagerGroupCallPoints(qint32 pagerGroupId) {
    // Ordered by the call point's ID after its name too, so two call points of the same name
    // each keep their groups together.
    return {"SELECT CallPoints.ID AS CallPointID, CallPoints.DisplayValue, CallPoints.Value, "
            "Residents.Firstname, Residents.Surname, PagerGroup.Name, PagerGroup.Enabled, "
            "PagerGroup.ID AS PagerGroupID, PagerGroup.EscalateAfterMinutes "
            "FROM CallPoints "
            "INNER JOIN CallPointsPagerGroups ON CallPoints.ID = CallPointsPagerGroups.CallPointId "
            "INNER JOIN PagerGroup ON CallPointsPagerGroups.PagerGroupId = PagerGroup.ID "
            "LEFT JOIN Residents ON CallPoints.CurrentResident = Residents.ID "
            "WHERE CallPoints.ID IN (SELECT CallPointId FROM CallPointsPagerGroups "
            "WHERE PagerGroupId = ?) "
            "ORDER BY CallPoints.DisplayValue, CallPoints.ID, PagerGroup.Name",
            {pagerGroupId}};
}

} // namespace ReportQueries
