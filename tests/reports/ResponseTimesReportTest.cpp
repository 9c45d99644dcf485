#include "LondonTime.h"
#include "RememberedValues.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportFileExport.h"
#include "SeededLog.h"
#include "rptResponseTimes.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const QDateTime Printed(QDate(2026, 3, 30), QTime(9, 15, 0));

// The week of the spring change, with a target of 4 minutes:
//   0001 Mon 08:00:00, 120 s as the engine measured it
//   0001 Mon 23:59:30 to Tue 00:06:10, an older row: 400 s, over the target
//   0003 Wed 14:00:00, 600 s measured, paged to two groups, the second an escalation: over
//   0012 Thu 09:00:00, still open
//   0003 Sun 00:59:30 to 02:01:10 across the change, an older row: 100 s
//   a custom page, which is no call
class ResponseTimesReport : public ::testing::Test {
protected:
    ResponseTimesReport() {
        // Residents as "Surname, Firstname", whatever an earlier test remembered.
        RememberedValues::setValue("Remember", "ResidentSortRule", "1");
        const auto run = [this](const QString& sql) { log.database().execute(sql); };
        run("INSERT INTO Settings (DatabaseVersion, ResponseTargetMinutes) VALUES (16, 4)");
        run("INSERT INTO CallTransactions (TransID, CallPointCode, CallPoint, CallCode, CallStart, "
            "CallEnd, DurationSeconds) VALUES "
            "(20, '0001', 'Room 1', 'NN', '2026-03-23 08:00:00', '2026-03-23 08:02:30', 120), "
            "(21, '0001', 'Room 1', 'NN', '2026-03-23 23:59:30', '2026-03-24 00:06:10', NULL), "
            "(22, '0003', 'Room 3', 'NN', '2026-03-25 14:00:00', '2026-03-25 14:10:00', 600), "
            "(23, '0012', 'O''Neil''s Bath', 'NN', '2026-03-26 09:00:00', NULL, NULL), "
            "(24, '0003', 'Room 3', 'NN', '2026-03-29 00:59:30', '2026-03-29 02:01:10', NULL), "
            "(25, '-1', '<custom page>', 'NN', '2026-03-26 10:00:00', '2026-03-26 10:30:00', "
            "1800)");
        run("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, PagerUser, "
            "DateTimePageSent, PageState, IsEscalation) VALUES "
            "(22, 101, 'Day staff', 'Anna', '2026-03-25 14:00:01', 1, 0), "
            "(22, 102, 'Day staff', 'Ben', '2026-03-25 14:00:01', 1, 0), "
            "(22, 103, 'Nurses', 'Cara', '2026-03-25 14:03:01', 1, 1)");
    }

    ReportDocument report() {
        const std::optional<rptResponseTimes> layout = rptResponseTimes::fromLog(log.db(), Week);
        EXPECT_TRUE(layout.has_value());
        return ReportEngine::run(*layout, ReportData(), Printed);
    }

    static QStringList texts(const ReportDocument& document, const QString& name) {
        QStringList found;
        for (const ReportPage& page : document.pages) {
            for (const ReportItem* item : page.named(name))
                found << item->text;
        }
        return found;
    }

    static QString read(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString exported(const ReportDocument& document, const QString& name) {
        const QString path = QDir(log.folder()).filePath(name);
        ReportFileExport::write(*ReportFileExport::exporterFor(path), document, path);
        return path;
    }

    const ActivityPeriod Week = SeededLog::period("2026-03-23 00:00:00", "2026-03-29 23:59:59");
    LondonTime london;
    SeededLog log;
};

} // namespace

TEST_F(ResponseTimesReport, TheLogGivesTheHandWorkedFigures) {
    const std::optional<rptResponseTimes> layout = rptResponseTimes::fromLog(log.db(), Week);
    ASSERT_TRUE(layout);
    const ResponseTimeFigures& figures = layout->figures();
    EXPECT_EQ(figures.targetSeconds, 240);
    EXPECT_EQ(figures.summary.calls, 5);
    EXPECT_EQ(figures.summary.open, 1);
    // 100, 120, 400, 600: the 2nd and the 4th by nearest rank.
    EXPECT_EQ(figures.summary.median, 120);
    EXPECT_EQ(figures.summary.percentile90, 600);
    EXPECT_EQ(figures.summary.overTarget, 2);
    EXPECT_EQ(figures.summary.escalated, 1);
    EXPECT_EQ(figures.byHour[23].calls, 1);
    EXPECT_EQ(figures.byHour[0].percentile90, 100);
    ASSERT_EQ(figures.overTarget.size(), 2u);
    EXPECT_EQ(figures.overTarget[0].seconds, 600);
    EXPECT_THAT(figures.overTarget[0].groups, ElementsAre("Day staff", "Nurses"));
    EXPECT_EQ(figures.overTarget[0].resident, "Smith, John");
    EXPECT_EQ(figures.overTarget[1].seconds, 400);
    EXPECT_EQ(figures.overTarget[1].resident, "O'Brien, Mary");
    ASSERT_EQ(figures.byCallPoint.size(), 3u);
    EXPECT_EQ(figures.byCallPoint[0].callPointCode, "0003");
    EXPECT_EQ(figures.byCallPoint[2].callPointCode, "0012");

    // Only the chosen call points; a settings row without a target reads 5 minutes.
    log.database().execute("UPDATE Settings SET ResponseTargetMinutes = NULL");
    ActivityPeriod one = Week;
    one.callPointCodes = {"0001"};
    const std::optional<rptResponseTimes> first = rptResponseTimes::fromLog(log.db(), one);
    EXPECT_EQ(first->figures().targetSeconds, 300);
    EXPECT_EQ(first->figures().summary.calls, 2);
    EXPECT_EQ(first->figures().summary.overTarget, 1);
    EXPECT_EQ(first->subHeader(), "23 Mar 2026 00:00:00 to 29 Mar 2026 23:59:59, call points 0001");
}

TEST_F(ResponseTimesReport, ThePagesCarryTheFiguresAndTheChartsAsItems) {
    const ReportDocument document = report();
    EXPECT_EQ(document.caption, "Response Times");
    EXPECT_THAT(texts(document, "lblHeader"), ElementsAre("Response Times"));
    EXPECT_THAT(texts(document, "lblSubHeader"),
                ElementsAre("23 Mar 2026 00:00:00 to 29 Mar 2026 23:59:59, all call points"));
    EXPECT_THAT(texts(document, "txtSummaryValue"), ElementsAre("5", "2:00", "10:00", "10:00"));
    EXPECT_EQ(texts(document, "txtOverTarget").front(), "2 of 4 closed calls (50.0%)");
    EXPECT_EQ(texts(document, "txtHour").size(), 24);
    EXPECT_EQ(texts(document, "txtWeekday").size(), 7);
    EXPECT_THAT(texts(document, "txtLength"), ElementsAre("10:00", "6:40"));
    EXPECT_THAT(texts(document, "txtGroups"), ElementsAre("Day staff, Nurses", ""));
    EXPECT_THAT(texts(document, "lblNoResidents"),
                ElementsAre("No resident is calling markedly more."));
    EXPECT_EQ(texts(document, "fldPage").size(), static_cast<int>(document.pages.size()));

    // Bars for the hours and days that have a closed call; red where over the target.
    int redDays = 0;
    int dayBars = 0;
    int hourBars = 0;
    for (const ReportPage& page : document.pages) {
        hourBars += static_cast<int>(page.named("chtHourBar").size());
        for (const ReportItem* bar : page.named("chtWeekdayBar")) {
            ++dayBars;
            redDays += bar->background == QColor(0xC0, 0x39, 0x2B) ? 1 : 0;
        }
    }
    EXPECT_EQ(hourBars, 4);
    EXPECT_EQ(dayBars, 3);
    EXPECT_EQ(redDays, 2);
    EXPECT_EQ(texts(document, "chtHourLabel").size(), 24);
    EXPECT_THAT(texts(document, "chtWeekdayTargetLabel"), ElementsAre("\u2014 Target 4 minutes"));
    // The charts stay out of the rows the row-based exports write.
    for (const ReportBand& band : document.bands) {
        if (band.chart) {
            EXPECT_EQ(band.kind, ReportBand::Kind::Section);
        }
    }
}

TEST_F(ResponseTimesReport, EveryFormatCarriesTheFiguresAndTheHtmlDrawsTheCharts) {
    const ReportDocument document = report();
    const QString pdf = read("pdftotext", {"-layout", exported(document, "r.pdf"), "-"});
    for (const char* expected : {"By hour of the day", "Smith, John", "10:00", "Day staff, Nurses"})
        EXPECT_THAT(pdf.toStdString(), HasSubstr(expected));
    EXPECT_THAT(read("tiffinfo", {exported(document, "r.tif")}).toStdString(),
                HasSubstr("Page Number"));
    const QString rtf = read("unrtf", {"--text", exported(document, "r.rtf")});
    EXPECT_THAT(rtf.toStdString(), HasSubstr("Calls over the target, longest first"));
    QFile text(exported(document, "r.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString plain = QString::fromUtf8(text.readAll());
    EXPECT_THAT(plain.toStdString(), HasSubstr("90th percentile"));
    EXPECT_THAT(plain.toStdString(), HasSubstr("Residents calling more"));
    const QString xls = read(
        "/usr/bin/python3",
        {"-c",
         "import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
         "print('\\n'.join('|'.join(str(c.value) for c in s.row(r)) for r in range(s.nrows)))\n",
         exported(document, "r.xls")});
    EXPECT_THAT(xls.toStdString(), HasSubstr("23:00\u201323:59"));
    EXPECT_THAT(xls.toStdString(), HasSubstr("Printed: 30 Mar 2026 | 09:15:00"));
    QFile html(exported(document, "r.htm"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_EQ(page.count("<svg "), 2);
    EXPECT_EQ(page.count("fill=\"#c0392b\""), 2 + 2); // two red hours, two red days
    EXPECT_THAT(page.toStdString(), HasSubstr("Target 4 minutes</text>"));
}
