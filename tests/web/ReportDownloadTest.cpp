// Reports of the Reports menu downloaded through the browser view, made on a report worker.
#include "WebSiteFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class ReportDownloadTest : public WebSiteFixture {
protected:
    ReportDownloadTest() {
        database.execute("INSERT INTO CallPoints (ID, Value, DisplayValue) VALUES "
                         "(1, '0001', 'Room 1'), (2, '0003', 'Room <3>')");
        database.execute("INSERT INTO PagerGroup (ID, Name, Enabled) VALUES (1, 'Day staff', 1)");
        database.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES "
                         "(1, 1)");
        database.execute(
            "INSERT INTO CallTransactions (TransID, CallPointCode, CallPoint, CallCode, "
            "CallStart, CallEnd, DurationSeconds) VALUES "
            "(1, '0001', 'Room 1', 'NN', '2026-12-09 08:10:00', '2026-12-09 08:11:00', 60), "
            "(2, '0003', 'Room <3>', 'NN', '2026-12-09 08:40:00', '2026-12-09 08:47:30', 450)");
    }

    WebAnswer download(const QByteArray& query) {
        return WebClient::get(port(), "/reports/download?" + query);
    }
};

TEST_F(ReportDownloadTest, TheResponseTimesReportDownloadsAsTheWindowsExportIt) {
    listen();
    const WebAnswer answer =
        download("report=response&format=htm&from=2026-12-09T00:00&to=2026-12-09T23:59:59");
    ASSERT_EQ(answer.status, 200) << answer.body.constData();
    EXPECT_EQ(answer.header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(answer.header("content-disposition"),
              "attachment; filename=\"velmora-response-times-2026-12-09.htm\"");
    const std::string body = answer.body.toStdString();
    EXPECT_THAT(body, HasSubstr("<title>Response Times</title>"));
    // The slower call is over the five-minute target and listed, its name escaped.
    EXPECT_THAT(body, HasSubstr("0003 - Room &lt;3&gt;"));
    EXPECT_THAT(body, HasSubstr(">7:30<"));
    EXPECT_THAT(body, HasSubstr("1 of 2 closed calls (50.0%)"));
    EXPECT_EQ(answer.body.count("<svg "), 2);

    const WebAnswer text =
        download("report=response&format=txt&from=2026-12-09T09:00&to=2026-12-09T23:59:59");
    ASSERT_EQ(text.status, 200);
    EXPECT_THAT(text.body.toStdString(), HasSubstr("No calls in the period."));
}

TEST_F(ReportDownloadTest, TheCallPointListsNeedNoPeriod) {
    listen();
    const WebAnswer all = download("report=callpoints&format=txt");
    ASSERT_EQ(all.status, 200) << all.body.constData();
    EXPECT_EQ(all.header("content-disposition"),
              "attachment; filename=\"velmora-call-points.txt\"");
    EXPECT_THAT(all.body.toStdString(), HasSubstr("Room 1"));
    EXPECT_THAT(all.body.toStdString(), HasSubstr("Room <3>"));
    const WebAnswer without = download("report=callpoints-without-group&format=txt");
    ASSERT_EQ(without.status, 200);
    EXPECT_THAT(without.body.toStdString(), Not(HasSubstr("Room 1")));
    EXPECT_THAT(without.body.toStdString(), HasSubstr("Room <3>"));
    EXPECT_EQ(download("report=activity&format=pdf").status, 400);
    EXPECT_EQ(download("report=everything&format=pdf").status, 400);
    EXPECT_EQ(download("report=callpoints&format=exe").status, 400);
}

TEST_F(ReportDownloadTest, MakesOneReportAtATimeAndSaysWhyOneFailed) {
    const auto wait = [](const bool& done) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done && elapsed.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    bool firstDone = false;
    ReportDownload::Result first;
    ASSERT_TRUE(reports.start({ReportDownload::Report::CallPoints, {}, "pdf"},
                              [&](const ReportDownload::Result& result) {
                                  first = result;
                                  firstDone = true;
                              }));
    EXPECT_FALSE(reports.start({ReportDownload::Report::CallPoints, {}, "txt"},
                               [](const ReportDownload::Result&) { FAIL(); }));
    wait(firstDone);
    ASSERT_TRUE(first.made) << first.error.toStdString();
    EXPECT_TRUE(first.bytes.startsWith("%PDF-"));

    // Free again; a file that is gone is a failure told in words, never an empty report.
    ASSERT_TRUE(QFile::remove(database.path()));
    bool secondDone = false;
    ReportDownload::Result second;
    ASSERT_TRUE(reports.start({ReportDownload::Report::CallPoints, {}, "txt"},
                              [&](const ReportDownload::Result& result) {
                                  second = result;
                                  secondDone = true;
                              }));
    wait(secondDone);
    EXPECT_FALSE(second.made);
    EXPECT_TRUE(second.bytes.isEmpty());
    EXPECT_THAT(second.error.toStdString(), HasSubstr("does not exist"));
}

} // namespace
