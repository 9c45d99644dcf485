#include "RememberedValues.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportFormat.h"
#include "SeededLog.h"
#include "rptActivityDetail.h"
#include "rptActivityOverview.h"
#include "rptListCallPoints.h"
#include "rptPagerGroupCallPoints.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

const QDateTime Printed(QDate(2026, 3, 4), QTime(14, 5, 9));

ReportDocument layOut(const SeededLog& log, const ReportLayout& layout) {
    return ReportEngine::run(layout, *ReportData::fetch(log.db(), layout.query()), Printed);
}

QStringList texts(const ReportDocument& document, const QString& name) {
    QStringList found;
    for (const ReportPage& page : document.pages) {
        for (const ReportItem* item : page.named(name))
            found << item->text;
    }
    return found;
}

const ReportItem& only(const ReportPage& page, const QString& name) {
    const auto items = page.named(name);
    EXPECT_EQ(items.size(), 1u) << name.toStdString();
    return *items.front();
}

// The background drawn behind the item, if any.
QColor backgroundBehind(const ReportPage& page, const ReportItem& item) {
    for (const ReportItem& fill : page.items) {
        if (fill.kind == ReportItem::Kind::Rect && fill.rect.contains(item.rect.center()))
            return fill.background;
    }
    return {};
}

const ActivityPeriod TwoDays = SeededLog::period("2026-01-01 00:00:00", "2026-01-02 23:59:59");

} // namespace

TEST(ActivityOverviewLayout, DaysNewestFirstWithTheirCallLinesAndTheCommonSections) {
    SeededLog log;
    const ReportDocument report = layOut(log, rptActivityOverview(TwoDays));
    EXPECT_EQ(report.caption, "Activity Report Overview");
    ASSERT_EQ(report.pages.size(), 1u);
    const ReportPage& page = report.pages[0];
    EXPECT_EQ(only(page, "lblHeader").text, "Activity Report Overview");
    EXPECT_EQ(only(page, "Label4").text, "Velmora");
    EXPECT_EQ(only(page, "lblSubHeader").text, "");
    EXPECT_EQ(only(page, "lblCallPointCaption").text, "Call Point");
    EXPECT_EQ(only(page, "lblDateTimeCaption").text, "Date/Time");
    EXPECT_EQ(only(page, "lblDurationCaption").text, "Duration (min:sec)");
    EXPECT_THAT(texts(report, "txtFormattedCallStart"),
                ElementsAre("Friday, 2 January 2026", "Thursday, 1 January 2026"));
    EXPECT_THAT(texts(report, "lblCallPoint"), ElementsAre("0012 - O'Neil's Bath", "0003 - Room 3",
                                                           "0001 - Room 1", "0015 - Lounge"));
    EXPECT_THAT(texts(report, "txtTotalTimeLength"), ElementsAre("", "3:07", "1:40", "0:59"));
    EXPECT_EQ(only(page, "lblPage").text, "Page");
    EXPECT_EQ(only(page, "fldPage").text, "1");
    EXPECT_EQ(only(page, "lblPrinted").text, "Printed: 04 Mar 2026 | 14:05:09");
    EXPECT_EQ(only(page, "lblEndOfReport").text, "*** End of Report ***");

    // Each call line links to its call; the day heading sits above its first call.
    const auto lines = page.named("lblCallPoint");
    EXPECT_EQ(lines[2]->link, 1);
    EXPECT_EQ(page.linkAt(lines[1]->rect.center()), 2);
    EXPECT_LT(page.named("txtFormattedCallStart")[1]->rect.top(), lines[2]->rect.top());
    EXPECT_GT(page.named("txtFormattedCallStart")[1]->rect.top(), lines[1]->rect.top());
}

TEST(ReportEngine, NoRowsGivesHeadersFootersAndTheEndOnly) {
    SeededLog log;
    const ReportDocument report = layOut(
        log, rptActivityOverview(SeededLog::period("2030-01-01 00:00:00", "2030-01-02 00:00:00")));
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_TRUE(texts(report, "lblCallPoint").isEmpty());
    EXPECT_TRUE(texts(report, "txtFormattedCallStart").isEmpty());
    EXPECT_THAT(texts(report, "lblHeader"), ElementsAre("Activity Report Overview"));
    EXPECT_THAT(texts(report, "lblEndOfReport"), ElementsAre("*** End of Report ***"));
    EXPECT_THAT(texts(report, "fldPage"), ElementsAre("1"));
}

TEST(ReportEngine, LongReportsBreakIntoNumberedPagesEachWithItsHeaderAndFooter) {
    SeededLog log;
    for (int i = 0; i < 200; ++i)
        log.database().execute("INSERT INTO CallPoints (Value, DisplayValue) VALUES (?, ?)",
                               {QString::number(1000 + i), "Extra " + QString::number(i)});
    const ReportDocument report = layOut(log, rptListCallPoints(false));
    ASSERT_GE(report.pages.size(), 4u);
    QStringList expected;
    for (size_t i = 1; i <= report.pages.size(); ++i)
        expected << QString::number(i);
    EXPECT_EQ(texts(report, "fldPage"), expected);
    EXPECT_EQ(texts(report, "txtValue").size(), 204);
    EXPECT_EQ(texts(report, "lblHeader").size(), 1);
    EXPECT_EQ(texts(report, "lblResidentCaption").size(), static_cast<int>(report.pages.size()));
    EXPECT_THAT(texts(report, "lblEndOfReport"), ElementsAre("*** End of Report ***"));
    EXPECT_TRUE(report.pages.back().named("lblEndOfReport").size() == 1);
    for (const ReportPage& page : report.pages) {
        const double footerTop = only(page, "fldPage").rect.top();
        for (const ReportItem* row : page.named("txtValue"))
            EXPECT_LE(row->rect.bottom(), footerTop);
    }
    EXPECT_EQ(ReportFormat::pageNumber(1234), "1,234");
}

TEST(ReportEngine, GroupHeadersAreNeverAloneAtAPageFootAndAreRepeatedOnThePagesTheyRunOnto) {
    SeededLog log;
    for (int i = 0; i < 300; ++i) {
        log.database().execute("INSERT INTO CallTransactions (CallPointCode, CallPoint, CallStart, "
                               "CallEnd) VALUES ('0001', 'Room 1', ?, ?)",
                               {QString("2025-12-%1 10:00:00").arg(1 + i % 28, 2, 10, QChar('0')),
                                QString("2025-12-%1 10:01:00").arg(1 + i % 28, 2, 10, QChar('0'))});
    }
    const ReportDocument report = layOut(
        log, rptActivityOverview(SeededLog::period("2025-12-01 00:00:00", "2025-12-31 23:59:59")));
    ASSERT_GT(report.pages.size(), 2u);
    // The day that runs onto the next page is headed there again; the flow holds it once.
    EXPECT_GT(texts(report, "txtFormattedCallStart").size(), 28);
    int headersInFlow = 0;
    for (const ReportBand& band : report.bands)
        headersInFlow += band.kind == ReportBand::Kind::GroupHeader ? 1 : 0;
    EXPECT_EQ(headersInFlow, 28);
    for (const ReportPage& page : report.pages) {
        const auto headings = page.named("txtFormattedCallStart");
        ASSERT_FALSE(headings.empty());
        EXPECT_LT(headings.front()->rect.top(), page.named("lblCallPoint").front()->rect.top());
        for (const ReportItem* heading : page.named("txtFormattedCallStart")) {
            bool followed = false;
            for (const ReportItem* line : page.named("lblCallPoint"))
                followed = followed || line->rect.top() > heading->rect.top();
            EXPECT_TRUE(followed) << heading->text.toStdString();
        }
    }
}

TEST(ActivityDetailLayout, TheCallOnceAndOneRowPerPagerWithTheGroupWordBlank) {
    SeededLog log;
    log.database().execute("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, "
                           "PagerGroup, PagerUser) VALUES (1, 103, 'PagerGroup', 'Cara')");
    log.database().execute("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, "
                           "PagerGroup, PagerUser, IsEscalation) VALUES (1, 104, 'Seniors', "
                           "'Dora', 1), (1, 105, 'Carers', 'Eve', 0)");
    const ReportDocument report = layOut(log, rptActivityDetail(1));
    EXPECT_EQ(report.caption, "Activity Report Detail");
    EXPECT_THAT(texts(report, "lblHeader"), ElementsAre("Activity Report Detail"));
    EXPECT_THAT(texts(report, "lblCallPoint"), ElementsAre("0001 - Room 1"));
    EXPECT_THAT(texts(report, "txtCallTimes"),
                ElementsAre("11:59:30 PM - Fri 02/Jan/2026 12:01:10 AM"));
    EXPECT_THAT(texts(report, "txtTotalTimeLength"), ElementsAre("1:40"));
    EXPECT_THAT(texts(report, "lblPagersCaption"), ElementsAre("Pagers"));
    EXPECT_THAT(texts(report, "txtPagerNumber"), ElementsAre("101", "102", "103", "104", "105"));
    EXPECT_THAT(texts(report, "txtPagerUser"), ElementsAre("Anna", "Ben", "Cara", "Dora", "Eve"));
    // Escalation pages are marked; older rows without the mark read as ordinary pages.
    EXPECT_THAT(texts(report, "txtPagerGroup"),
                ElementsAre("Day staff", "Night staff", "", "Seniors (escalation)", "Carers"));
}

TEST(ListCallPointsLayout, PersonalisedRowsReadTrueAndRowsAlternateWhiteAndLightBlue) {
    SeededLog log;
    const ReportDocument report = layOut(log, rptListCallPoints(false));
    EXPECT_EQ(report.caption, "List of Call Points");
    EXPECT_THAT(texts(report, "lblHeader"), ElementsAre("Activity report"));
    EXPECT_THAT(texts(report, "lblPersonalisedCaption"), ElementsAre("Is Personalised?"));
    EXPECT_THAT(texts(report, "txtIsPersonalisedCallpoint"), ElementsAre("True", "", "", "True"));
    EXPECT_THAT(texts(report, "txtFirstname"), ElementsAre("Mary", "John", "", ""));
    const ReportPage& page = report.pages[0];
    const auto values = page.named("txtValue");
    EXPECT_EQ(backgroundBehind(page, *values[0]), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(backgroundBehind(page, *values[1]), QColor(0xF4, 0xF4, 0xFF));
    EXPECT_EQ(backgroundBehind(page, *values[2]), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_THAT(texts(layOut(log, rptListCallPoints(true)), "txtDisplayValue"),
                ElementsAre("Lounge"));
}

TEST(PagerGroupCallPointsLayout, EachMemberOnceWithAllItsGroupsMarkedAndDisabledOnesRed) {
    SeededLog log;
    log.database().execute("UPDATE PagerGroup SET EscalateAfterMinutes = 6 WHERE ID = 3");
    log.database().execute("UPDATE PagerGroup SET EscalateAfterMinutes = 1 WHERE ID = 2");
    RememberedValues::setValue("Remember", "ResidentSortRule", "1");
    const ReportDocument report = layOut(log, rptPagerGroupCallPoints::forGroup(log.db(), 1));
    EXPECT_EQ(report.caption, "Call Points for Pager Group");
    EXPECT_THAT(texts(report, "lblHeader"), ElementsAre("Callpoints for Pager Group"));
    EXPECT_THAT(texts(report, "lblSubHeader"), ElementsAre("Pager Group: Day staff"));
    EXPECT_THAT(texts(report, "txtDisplayValue"), ElementsAre("Room 1 (0001)", "Room 3 (0003)"));
    EXPECT_THAT(texts(report, "txtResident"), ElementsAre("O'Brien, Mary", "Smith, John"));
    EXPECT_THAT(texts(report, "txtName"),
                ElementsAre("Day staff *", "Night staff", "Day staff *", "Nurses"));
    EXPECT_THAT(texts(report, "txtEscalateAfter"),
                ElementsAre("paged at once", "paged after 1 minute", "paged at once",
                            "paged after 6 minutes"));
    const auto names = report.pages[0].named("txtName");
    EXPECT_EQ(names[0]->color, QColor(Qt::black));
    EXPECT_EQ(names[1]->color, QColor(255, 0, 0));
    EXPECT_EQ(backgroundBehind(report.pages[0], *names[1]), QColor(0xF4, 0xF4, 0xFF));

    RememberedValues::setValue("Remember", "ResidentSortRule", "2");
    const ReportDocument byFirstname = layOut(log, rptPagerGroupCallPoints::forGroup(log.db(), 3));
    EXPECT_THAT(texts(byFirstname, "txtDisplayValue"),
                ElementsAre("O'Neil's Bath (0012)", "Room 3 (0003)"));
    EXPECT_THAT(texts(byFirstname, "txtResident"), ElementsAre("", "John Smith"));
    EXPECT_THAT(texts(byFirstname, "txtName"), ElementsAre("Nurses *", "Day staff", "Nurses *"));
}
