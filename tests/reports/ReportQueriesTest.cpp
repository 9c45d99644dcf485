#include "ReportQueries.h"
#include "CallLength.h"
#include "CallPointFilter.h"
#include "ReportData.h"
#include "ReportFormat.h"
#include "SeededLog.h"
#include "UpgradeDatabase.h"

#include <QSqlQuery>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

ReportData fetch(const SeededLog& log, const ReportQuery& query) {
    return *ReportData::fetch(log.db(), query);
}

QStringList column(const ReportData& data, const QString& name) {
    QStringList values;
    for (int row = 0; row < data.rowCount(); ++row)
        values << data.record(row).text(name);
    return values;
}

QStringList overviewIds(const SeededLog& log, const ActivityPeriod& period) {
    return column(fetch(log, ReportQueries::activityOverview(period)), "TransID");
}

} // namespace

TEST(ActivityOverviewQuery, BothBoundsAreInclusiveToTheSecondAndNewestComesFirst) {
    SeededLog log;
    EXPECT_THAT(overviewIds(log, SeededLog::period("2026-01-01 14:00:00", "2026-01-02 09:00:00")),
                ElementsAre("3", "2", "1", "4"));
    EXPECT_THAT(overviewIds(log, SeededLog::period("2026-01-01 14:00:01", "2026-01-02 08:59:59")),
                ElementsAre("2", "1"));
    // "Today": both dates the same, the period between the two times of that day.
    EXPECT_THAT(overviewIds(log, SeededLog::period("2026-01-02 00:00:00", "2026-01-02 23:59:59")),
                ElementsAre("3", "2"));
}

TEST(ActivityOverviewQuery, CallOverMidnightLastsOneMinuteFortySecondsAndEndsOnItsOwnDay) {
    SeededLog log;
    const ReportData data = fetch(log, ReportQueries::activityOverview(SeededLog::period(
                                           "2026-01-01 23:00:00", "2026-01-01 23:59:59")));
    ASSERT_EQ(data.rowCount(), 1);
    const ReportRecord call = data.record(0);
    EXPECT_EQ(ReportFormat::callLength(call, CallLength()), "1:40");
    EXPECT_EQ(call.value("PagesSent").toInt(), 2);
    EXPECT_EQ(call.text("FormattedCallStart"), "01/01/2026");
    EXPECT_EQ(ReportFormat::callTimes(call), "11:59:30 PM - Fri 02/Jan/2026 12:01:10 AM");
    EXPECT_EQ(ReportFormat::callPoint(call), "0001 - Room 1");
}

TEST(ActivityOverviewQuery, OpenCallHasNoLengthAndShowsItsStartTwice) {
    SeededLog log;
    const ReportData data = fetch(log, ReportQueries::activityOverview(SeededLog::period(
                                           "2026-01-02 09:00:00", "2026-01-02 09:00:00")));
    ASSERT_EQ(data.rowCount(), 1);
    EXPECT_EQ(ReportFormat::callLength(data.record(0), CallLength()), "");
    EXPECT_EQ(ReportFormat::callTimes(data.record(0)), "09:00:00 AM - 09:00:00 AM");
    EXPECT_EQ(ReportFormat::callPoint(data.record(0)), "0012 - O'Neil's Bath");
}

TEST(ActivityOverviewQuery, CallPointCodesLimitTheCallsAndAnEmptyPeriodHasNoRows) {
    SeededLog log;
    const QString from = "2026-01-01 00:00:00";
    const QString to = "2026-01-02 23:59:59";
    EXPECT_THAT(overviewIds(log, SeededLog::period(from, to, {"0001", "0012", "0015"})),
                ElementsAre("3", "1", "4"));
    EXPECT_THAT(overviewIds(log, SeededLog::period(from, to, {"0012"})), ElementsAre("3"));
    // A code is compared as the logged text: '12' is not '0012'.
    EXPECT_THAT(overviewIds(log, SeededLog::period(from, to, {"12"})), IsEmpty());
    EXPECT_THAT(overviewIds(log, SeededLog::period("2025-12-01 00:00:00", "2025-12-31 23:59:59")),
                IsEmpty());
    // A value with quotes is bound, never spliced into the statement.
    EXPECT_THAT(overviewIds(log, SeededLog::period(from, to, {"0001' OR '1'='1"})), IsEmpty());
}

TEST(CallPointFilter, PadsEachNumberToFourDigitsAndRefusesWhatCouldMatchNothing) {
    EXPECT_THAT(CallPointFilter("1, 3, 15").codes(), ElementsAre("0001", "0003", "0015"));
    EXPECT_THAT(CallPointFilter(" 12 ").codes(), ElementsAre("0012"));
    EXPECT_THAT(CallPointFilter("1,,3,").codes(), ElementsAre("0001", "0003"));
    EXPECT_TRUE(CallPointFilter("").isValid());
    EXPECT_THAT(CallPointFilter("   ").codes(), IsEmpty());

    for (const char* typed : {"1, 12345", "1, three", "0012a", "-1"}) {
        const CallPointFilter filter(typed);
        EXPECT_FALSE(filter.isValid()) << typed;
        EXPECT_THAT(filter.codes(), IsEmpty());
    }
    EXPECT_TRUE(CallPointFilter("1, 12345").error().contains("12345"));
}

TEST(ActivityDetailQuery, OneRowPerPagerOfTheCallInTheOrderTheyWerePaged) {
    SeededLog log;
    const ReportData call = fetch(log, ReportQueries::activityDetail(1));
    EXPECT_THAT(column(call, "PagerUser"), ElementsAre("Anna", "Ben"));
    EXPECT_EQ(ReportFormat::callLength(call.record(1), CallLength()), "1:40");

    const ReportData unpaged = fetch(log, ReportQueries::activityDetail(4));
    ASSERT_EQ(unpaged.rowCount(), 1);
    EXPECT_TRUE(unpaged.record(0).value("PagerNumber").isNull());

    const ReportData period = fetch(log, ReportQueries::activityDetailForPeriod(SeededLog::period(
                                             "2026-01-01 00:00:00", "2026-01-02 08:59:59")));
    EXPECT_THAT(column(period, "TransID"), ElementsAre("2", "1", "1", "4"));
}

TEST(CallPointQueries, ListInNumberOrderWithResidentsAndTheGroupOnesWithAllTheirGroups) {
    SeededLog log;
    const ReportData all = fetch(log, ReportQueries::callPointList(false));
    EXPECT_THAT(column(all, "Value"), ElementsAre("0001", "0003", "0012", "0015"));
    EXPECT_THAT(column(all, "Surname"), ElementsAre("O'Brien", "Smith", "", ""));
    EXPECT_THAT(column(fetch(log, ReportQueries::callPointList(true)), "Value"),
                ElementsAre("0015"));
    // A link left behind by a group removed in an older version pages nobody.
    QSqlQuery orphan(log.db());
    ASSERT_TRUE(orphan.exec("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                            "SELECT ID, 999 FROM CallPoints WHERE Value = '0015'"));
    EXPECT_THAT(column(fetch(log, ReportQueries::callPointList(true)), "Value"),
                ElementsAre("0015"));

    const ReportData group = fetch(log, ReportQueries::pagerGroupCallPoints(1));
    EXPECT_THAT(column(group, "DisplayValue"), ElementsAre("Room 1", "Room 1", "Room 3", "Room 3"));
    EXPECT_THAT(column(group, "Name"),
                ElementsAre("Day staff", "Night staff", "Day staff", "Nurses"));
    EXPECT_THAT(column(fetch(log, ReportQueries::pagerGroupCallPoints(99)), "Name"), IsEmpty());
}

TEST(CallLogIndexes, TheRangeAndTheJoinUseThem) {
    SeededLog log;
    const auto plan = [&](const ReportQuery& query) {
        QString text;
        QSqlQuery sql(log.db());
        sql.prepare("EXPLAIN QUERY PLAN " + query.sql);
        for (const QVariant& value : query.params)
            sql.addBindValue(value);
        sql.exec();
        while (sql.next())
            text += sql.value(3).toString() + "\n";
        return text;
    };
    const ActivityPeriod day = SeededLog::period("2026-01-01 00:00:00", "2026-01-01 23:59:59");
    EXPECT_TRUE(plan(ReportQueries::activityOverview(day)).contains("CallTransactionsCallStart"));
    EXPECT_TRUE(plan(ReportQueries::activityDetailForPeriod(day))
                    .contains("CallTransactionPagersTransactionID"));
    // A year's escalations are found through the small index of escalation pages.
    EXPECT_TRUE(
        plan(ReportQueries::responseCalls(day)).contains("CallTransactionPagersEscalation"));
}

TEST(CallLogIndexes, AnExistingFileGainsThemOnUpgradeWithItsVersionUnchanged) {
    SeededLog log;
    TestDatabase& file = log.database();
    file.execute("DROP INDEX CallTransactionsCallStart");
    file.execute("DROP INDEX CallTransactionPagersTransactionID");
    file.execute("DROP INDEX CallTransactionPagersEscalation");
    if (file.scalar("SELECT count(*) FROM Settings").toInt() == 0)
        file.execute("INSERT INTO Settings (DatabaseVersion) VALUES (?)", {CurrentDatabaseVersion});
    EXPECT_EQ(UpgradeDatabase(log.db()), CurrentDatabaseVersion);
    EXPECT_EQ(file.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                          "('CallTransactionsCallStart', 'CallTransactionPagersTransactionID', "
                          "'CallTransactionPagersEscalation')")
                  .toInt(),
              3);
    EXPECT_EQ(UpgradeDatabase(log.db()), CurrentDatabaseVersion);
}
