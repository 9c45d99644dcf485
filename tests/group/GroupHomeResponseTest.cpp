#include "CentralFixture.h"
#include "DatabaseError.h"
#include "GroupCopier.h"
#include "LondonTime.h"
#include "rptResponseTimes.h"

#include <QFile>
#include <QProcess>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

const QString Format = "yyyy-MM-dd HH:mm:ss";

// The week of the spring change by a home in England, and the 28 days before it for the
// residents calling more.
const ActivityPeriod Week{QDateTime::fromString("2026-03-23 00:00:00", Format),
                          QDateTime::fromString("2026-03-29 23:59:59", Format),
                          {}};

// The figures as lines to compare, all but the residents' names: the home's file gives them as
// its sort rule says, the group's copy as the home shares them.
QStringList lines(const ResponseTimeFigures& figures) {
    const auto text = [](const std::optional<qint64>& value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    const auto one = [&](const QString& name, const ResponseFigures& f) {
        return QString("%1: %2 calls, %3 open, %4 escalated, median %5, 90th %6, longest %7, %8 "
                       "over")
            .arg(name)
            .arg(f.calls)
            .arg(f.open)
            .arg(f.escalated)
            .arg(text(f.median), text(f.percentile90), text(f.longest))
            .arg(f.overTarget);
    };
    QStringList result{one("summary", figures.summary),
                       "target " + QString::number(figures.targetSeconds)};
    for (size_t hour = 0; hour < figures.byHour.size(); ++hour)
        result << one("hour " + QString::number(hour), figures.byHour[hour]);
    for (size_t day = 0; day < figures.byWeekday.size(); ++day)
        result << one("day " + QString::number(day), figures.byWeekday[day]);
    for (const CallPointResponse& point : figures.byCallPoint)
        result << one(point.callPointCode + " " + point.callPoint, point.figures);
    for (const ResponseCall& call : figures.overTarget)
        result << QString("over: %1 %2 %3 %4 %5 resident %6 escalated %7")
                      .arg(call.date.toString(Qt::ISODate), call.time.toString(Qt::ISODate),
                           call.callPointCode, text(call.seconds), call.groups.join('/'))
                      .arg(call.residentId)
                      .arg(call.escalated);
    for (const ResidentCallRise& rise : figures.residentsCallingMore)
        result << QString("more: resident %1, %2 recent, %3 earlier")
                      .arg(rise.residentId)
                      .arg(rise.recentCalls)
                      .arg(rise.earlierCalls);
    return result;
}

class GroupHomeResponseTest : public CentralFixture {
protected:
    void SetUp() override {
        CentralFixture::SetUp();
        home.execute("INSERT INTO Settings (AdminPassword, ResponseTargetMinutes) VALUES ('', 4)");
        home.execute("INSERT INTO Residents (ID, Firstname, Surname) VALUES (1, 'Mary', "
                     "'O''Brien'), (2, 'John', 'Smith')");
        home.execute("INSERT INTO CallPoints (ID, Value, DisplayValue, IsPersonalisedCallpoint, "
                     "CurrentResident) VALUES (1, '0001', 'Room 1', 1, 1), "
                     "(2, '0003', 'Room 3', 1, 2), (3, '0012', 'Bath', 0, NULL)");
        // Mary: a call every fourth day before the week, three a day in it.
        for (int day = 0; day < 28; day += 4)
            call("0001", Week.from.addDays(-28 + day).addSecs(3600 * 10), 30);
        for (int day = 0; day < 7; ++day) {
            for (int n = 0; n < 3; ++n)
                call("0001", Week.from.addDays(day).addSecs(3600 * (7 + 5 * n)), 50 + 40 * n);
        }
        call("0003", Week.from.addSecs(-1), 900); // before the week: the look-back only
        const qint64 slow = call("0003", QDateTime::fromString("2026-03-25 14:00:00", Format), 600);
        logPage(slow, Week.from, 1, false);
        logPage(slow, Week.from, 1, false);
        home.execute("UPDATE CallTransactionPagers SET PagerGroup = 'Nurses' WHERE ID = ?",
                     {logPage(slow, Week.from, 1, true)});
        // An older row without its measured length across midnight, and one across the change.
        call("0003", QDateTime::fromString("2026-03-23 23:59:30", Format), {},
             QDateTime::fromString("2026-03-24 00:06:10", Format));
        call("0003", QDateTime::fromString("2026-03-29 00:59:30", Format), {},
             QDateTime::fromString("2026-03-29 02:01:10", Format));
        logCall(QDateTime::fromString("2026-03-26 09:00:00", Format), {}, {}, "0012", "Bath");
        call("-1", QDateTime::fromString("2026-03-26 10:00:00", Format), 1800);
        call("0012", Week.to, 5);
    }

    qint64 call(const QString& code, const QDateTime& start, const QVariant& seconds,
                QDateTime end = {}) {
        if (!end.isValid())
            end = start.addSecs(seconds.toInt());
        return logCall(start, end, seconds, code,
                       code == "0001"   ? "Room 1"
                       : code == "0003" ? "Room 3"
                       : code == "0012" ? "Bath"
                                        : "<custom page>");
    }

    void copy(bool shareNames) {
        GroupSettings settings = homeSettings(createHomeRole(), "Rosewood");
        settings.shareResidentNames = shareNames;
        GroupSettings::store(home.db(), settings);
        GroupCopier::copyHome(home.db());
    }

    LondonTime london;
};

TEST_F(GroupHomeResponseTest, TheCopyGivesTheFiguresOfTheHomesOwnFileByTheHomesClock) {
    copy(false);
    const ResponseTimeFigures own = rptResponseTimes::fromLog(home.db(), Week)->figures();
    const rptResponseTimes group = rptResponseTimes::fromGroup(central(), "Rosewood", Week);
    ASSERT_EQ(lines(group.figures()), lines(own));
    // The seeded week is not a trivial one.
    EXPECT_EQ(own.summary.calls, 26);
    EXPECT_EQ(own.summary.open, 1);
    ASSERT_EQ(own.overTarget.size(), 2u);
    EXPECT_THAT(own.overTarget[0].groups, ElementsAre("Day staff", "Nurses"));
    ASSERT_EQ(own.residentsCallingMore.size(), 1u);
    EXPECT_EQ(own.byHour[0].calls, 1) << "the call before the change by the home's clock";
    EXPECT_EQ(group.figures().overTarget[0].resident, "J.S.") << "initials unless shared";
    EXPECT_EQ(group.figures().residentsCallingMore[0].resident, "M.O.");
    EXPECT_EQ(group.subHeader(),
              "Rosewood: 23 Mar 2026 00:00:00 to 29 Mar 2026 23:59:59, all call points");

    ActivityPeriod bath = Week;
    bath.callPointCodes = {"0012"};
    EXPECT_EQ(lines(rptResponseTimes::fromGroup(central(), "Rosewood", bath).figures()),
              lines(rptResponseTimes::fromLog(home.db(), bath)->figures()));
    EXPECT_THROW(rptResponseTimes::fromGroup(central(), "Elm House", Week), DatabaseError);
}

TEST_F(GroupHomeResponseTest, AReportMadeInAnotherZoneKeepsTheHomesClock) {
    copy(true);
    const ResponseTimeFigures own = rptResponseTimes::fromLog(home.db(), Week)->figures();
    const QString out = home.folder() + "/rosewood.txt";
    {
        // The group's office keeps UTC; the home keeps the clock of England.
        qputenv("TZ", "UTC");
        tzset();
        QProcess tool;
        tool.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora-report",
                   {"--pg", groupServer().connInfo(databaseName), "--report", "response", "--home",
                    "Rosewood", "--from", "2026-03-23 00:00:00", "--to", "2026-03-29 23:59:59",
                    "--out", out});
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        const rptResponseTimes group = rptResponseTimes::fromGroup(central(), "Rosewood", Week);
        qputenv("TZ", "Europe/London");
        tzset();
        ASSERT_EQ(lines(group.figures()), lines(own));
        EXPECT_EQ(group.figures().overTarget[0].resident, "John Smith") << "names shared";
    }
    QFile text(out);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.contains("Rosewood: 23 Mar 2026") && written.contains("John Smith"))
        << written.toStdString();

    QProcess refused;
    refused.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora-report",
                  {"--pg", groupServer().connInfo(databaseName), "--report", "response", "--from",
                   "2026-03-23 00:00:00", "--to", "2026-03-29 23:59:59", "--out", out});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 2) << "no home named";
}

} // namespace
