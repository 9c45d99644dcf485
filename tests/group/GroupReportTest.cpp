#include "CentralConnection.h"
#include "CentralFixture.h"
#include "GroupCopier.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "rptGroupResponse.h"

#include <QFile>
#include <QProcess>

namespace {

const QDateTime From(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime To(QDate(2026, 3, 31), QTime(23, 59, 59));

class GroupReportTest : public CentralFixture {
protected:
    // The home's log as it stands goes to the central database under this home, and the home's
    // file is emptied for the next one.
    void copyAs(const QString& name, int targetMinutes) {
        home.execute("DELETE FROM Settings");
        home.execute("INSERT INTO Settings (AdminPassword, ResponseTargetMinutes) VALUES ('', ?)",
                     {targetMinutes});
        GroupSettings::store(home.db(), homeSettings(createHomeRole(), name));
        GroupCopier::copyHome(home.db());
        home.execute("DELETE FROM CallTransactions");
        home.execute("DELETE FROM CallTransactionPagers");
    }
    void logLengths(const std::vector<int>& seconds) {
        QDateTime start(QDate(2026, 3, 10), QTime(9, 0));
        for (int length : seconds) {
            logCall(start, start.addSecs(length), length);
            start = start.addSecs(3600);
        }
    }
    ReportData report(const QStringList& homes) const {
        return *ReportData::fetch(central(), rptGroupResponse(From, To, homes).query());
    }
};

TEST_F(GroupReportTest, TwoHomesSideBySideWithNearestRankFiguresAndTheirOwnTargets) {
    logLengths({10, 20, 30, 40, 50, 60, 70, 80, 90, 400});
    logCall(QDateTime(QDate(2026, 3, 12), QTime(3, 0)));
    logPage(logCall(QDateTime(QDate(2026, 3, 12), QTime(4, 0)), {}, {}), From, 1, true);
    logCall(From, From.addSecs(900), 900, "-1", "<custom page>");
    logCall(From.addSecs(-1), From.addSecs(1000), 1000);
    copyAs("Rosewood", 5);
    logLengths({100, 200, 240, 241, 302});
    logCall(To, To.addSecs(5), 5);
    copyAs("Elm House", 4);

    const ReportData rows = report({});
    ASSERT_EQ(rows.rowCount(), 2);
    const ReportRecord elm = rows.record(0);
    const ReportRecord rosewood = rows.record(1);
    EXPECT_EQ(elm.text("HomeName"), "Elm House");
    EXPECT_EQ(elm.value("Calls").toInt(), 6) << "a call starting at the last second counts";
    EXPECT_EQ(elm.value("Median").toInt(), 200) << "rank 3 of the 6 times";
    EXPECT_EQ(elm.value("Percentile90").toInt(), 302) << "rank ceil(5.4) = 6";
    EXPECT_EQ(elm.value("OverTarget").toInt(), 2) << "over its own 4 minutes";
    EXPECT_EQ(rosewood.value("Calls").toInt(), 12) << "no custom page, nothing before the period";
    EXPECT_EQ(rosewood.value("OpenCalls").toInt(), 2);
    EXPECT_EQ(rosewood.value("Median").toInt(), 50) << "rank 5 of the 10 closed times";
    EXPECT_EQ(rosewood.value("Percentile90").toInt(), 90) << "rank 9";
    EXPECT_EQ(rosewood.value("OverTarget").toInt(), 1);
    EXPECT_EQ(rosewood.value("Escalated").toInt(), 1);
    EXPECT_EQ(rosewood.value("LargestPercentile90").toInt(), 302);

    const ReportData one = report({"Rosewood"});
    ASSERT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.record(0).text("HomeName"), "Rosewood");

    // Laid out: a bar per home, the longest for the slowest home, red where over its target.
    const ReportDocument document =
        ReportEngine::run(rptGroupResponse(From, To, {}), rows, QDateTime::currentDateTime());
    std::vector<ReportItem> bars;
    for (const ReportItem& item : document.pages.front().items) {
        if (item.kind == ReportItem::Kind::Rect && item.background != QColor(0xFF, 0xFF, 0xFF) &&
            item.background != QColor(0xF4, 0xF4, 0xFF))
            bars.push_back(item);
    }
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_GT(bars[0].rect.width(), bars[1].rect.width() * 3);
    EXPECT_EQ(bars[0].background, QColor(0xC0, 0x39, 0x2B));
    EXPECT_EQ(bars[1].background, QColor(0x2E, 0x7D, 0x32));
    EXPECT_EQ(document.pages.front().named("txtPercentile90").front()->text, "5:02");

    // The command-line tool reads the central database and writes the same figures.
    const QString out = home.folder() + "/group.txt";
    QProcess tool;
    tool.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora-report",
               {"--pg", groupServer().connInfo(databaseName), "--report", "group-response",
                "--from", "2026-03-01 00:00:00", "--to", "2026-03-31 23:59:59", "--homes",
                "Elm House", "--out", out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QFile text(out);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.contains("Elm House") && written.contains("5:02") &&
                !written.contains("Rosewood"))
        << written.toStdString();
}

} // namespace
