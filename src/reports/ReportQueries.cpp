#include "ReportQueries.h"

#include "DbValue.h"

namespace {

// A call's length is not worked out here: SQLite would read the local clock times as if the
// clock kept no summer time. CallLength does it from CallStart, CallEnd and DurationSeconds.
const QString CallColumns = "SELECT *, strftime('%d/%m/%Y', CallStart) AS FormattedCallStart FROM "
                            "(SELECT * ";

// The pages of a call that really left for the pager unit: an older row (no state) was sent
// when it was logged.
const QString PagesSentColumn =
    ", (SELECT count(*) FROM CallTransactionPagers WHERE TransactionID = TransID AND "
    "(PageState IS NULL OR PageState = 1)) AS PagesSent ";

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
    query.sql = CallColumns + PagesSentColumn + "FROM CallTransactions " +
                periodCondition(period, query.params) + ") ORDER BY CallStart DESC, TransID DESC";
    return query;
}

ReportQuery activityDetail(qint32 transactionId) {
    return {CallColumns + PagerJoin + "WHERE CallTransactions.TransID = ?) ORDER BY ID",
            {transactionId}};
}

ReportQuery activityDetailForPeriod(const ActivityPeriod& period) {
    ReportQuery query;
    query.sql = CallColumns + PagerJoin + periodCondition(period, query.params) +
                ") ORDER BY CallStart DESC, TransID DESC, ID";
    return query;
}

ReportQuery responseCalls(const ActivityPeriod& period) {
    ReportQuery query;
    query.sql = "SELECT TransID, CallPointCode, CallPoint, CallStart, CallEnd, DurationSeconds, "
                "EXISTS (SELECT 1 FROM CallTransactionPagers WHERE TransactionID = TransID AND "
                "IsEscalation = 1) AS Escalated FROM CallTransactions " +
                periodCondition(period, query.params) +
                " AND CallPointCode NOT LIKE '-%' ORDER BY CallStart, TransID";
    return query;
}

ReportQuery pagerGroupsOfCall() {
    return {"SELECT PagerGroup FROM CallTransactionPagers WHERE TransactionID = ? ORDER BY ID", {}};
}

ReportQuery callPointResidents() {
    return {
        "SELECT CallPoints.Value, Residents.ID AS ResidentID, Residents.Firstname, "
        "Residents.Surname FROM CallPoints "
        "LEFT JOIN Residents ON CallPoints.CurrentResident = Residents.ID ORDER BY CallPoints.ID",
        {}};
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
