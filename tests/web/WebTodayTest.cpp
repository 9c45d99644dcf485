// The Today page and /api/today over real sockets, on a small call log whose figures are worked
// out by hand below.
#include "WebSiteFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Now is Wednesday 9 December 2026, 15:30; the target is two minutes. The seven days run from
// Thursday 3 December 00:00:00.
//
//   1  0001 Room 1  Wed 9 08:10:00   60 s
//   2  0003 Room 3  Wed 9 08:40:00  300 s  over, escalated to Nurses
//   3  0001 Room 1  Wed 9 14:00:00   90 s
//   4  0012 Bath    Wed 9 15:20:00  still open
//   5  0003 Room 3  Mon 7 22:00:00  180 s  over
//   6  0001 Room 1  Thu 3 00:00:00   40 s  the seven days' first second
//   7  0001 Room 1  Wed 2 23:59:59   61 s  before the seven days
class WebTodayTest : public WebSiteFixture {
protected:
    WebTodayTest() {
        database.execute("DELETE FROM Settings");
        database.execute("INSERT INTO Settings (ResponseTargetMinutes) VALUES (2)");
        database.execute("INSERT INTO Residents (ID, Firstname, Surname) VALUES (1, 'Mary', "
                         "'O''Brien'), (2, 'John', 'Smith')");
        database.execute("INSERT INTO CallPoints (ID, Value, DisplayValue, CurrentResident) VALUES "
                         "(1, '0001', 'Room 1', 1), (2, '0003', 'Room 3', 2), "
                         "(3, '0012', 'Bath', NULL)");
        database.execute(
            "INSERT INTO CallTransactions (TransID, CallPointCode, CallPoint, CallCode, "
            "CallStart, CallEnd, DurationSeconds) VALUES "
            "(1, '0001', 'Room 1', 'NN', '2026-12-09 08:10:00', '2026-12-09 08:11:00', 60), "
            "(2, '0003', 'Room 3', 'NN', '2026-12-09 08:40:00', '2026-12-09 08:45:00', 300), "
            "(3, '0001', 'Room 1', 'NN', '2026-12-09 14:00:00', '2026-12-09 14:01:30', 90), "
            "(4, '0012', 'Bath', 'NN', '2026-12-09 15:20:00', NULL, NULL), "
            "(5, '0003', 'Room 3', 'NN', '2026-12-07 22:00:00', '2026-12-07 22:03:00', 180), "
            "(6, '0001', 'Room 1', 'NN', '2026-12-03 00:00:00', '2026-12-03 00:00:40', 40), "
            "(7, '0001', 'Room 1', 'NN', '2026-12-02 23:59:59', '2026-12-03 00:01:00', 61)");
        database.execute("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, "
                         "PagerGroup, PagerUser, DateTimePageSent, IsEscalation) VALUES "
                         "(2, 101, 'Day staff', 'Anna', '2026-12-09 08:40:01', 0), "
                         "(2, 301, 'Nurses', 'Cleo', '2026-12-09 08:43:00', 1)");
    }

    QJsonObject todayJson() {
        const WebAnswer answer = WebClient::get(port(), "/api/today");
        EXPECT_EQ(answer.status, 200) << answer.body.constData();
        return QJsonDocument::fromJson(answer.body).object();
    }
};

TEST_F(WebTodayTest, GivesTheDaysAndTheSevenDaysFiguresWithTheCallsOverTheTarget) {
    listen();
    const QJsonObject json = todayJson();
    EXPECT_EQ(json["targetSeconds"].toInt(), 120);
    EXPECT_EQ(json["taken"].toString(), "2026-12-09T15:30:00");

    const QJsonObject today = json["today"].toObject();
    EXPECT_EQ(today["from"].toString(), "2026-12-09T00:00:00");
    EXPECT_EQ(today["calls"].toInt(), 4);
    EXPECT_EQ(today["open"].toInt(), 1);
    EXPECT_EQ(today["escalated"].toInt(), 1);
    // Closed: 60, 90, 300.
    EXPECT_EQ(today["medianSeconds"].toInt(), 90);
    EXPECT_EQ(today["percentile90Seconds"].toInt(), 300);
    EXPECT_EQ(today["longestSeconds"].toInt(), 300);
    EXPECT_EQ(today["overTarget"].toInt(), 1);
    EXPECT_DOUBLE_EQ(today["overTargetShare"].toDouble(), 1.0 / 3);
    const QJsonArray hours = today["byHour"].toArray();
    ASSERT_EQ(hours.size(), 24);
    EXPECT_EQ(hours[8].toObject()["calls"].toInt(), 2);
    EXPECT_EQ(hours[8].toObject()["medianSeconds"].toInt(), 60);
    EXPECT_EQ(hours[8].toObject()["percentile90Seconds"].toInt(), 300);
    EXPECT_EQ(hours[15].toObject()["open"].toInt(), 1);
    EXPECT_TRUE(hours[15].toObject()["medianSeconds"].isNull());
    EXPECT_TRUE(hours[15].toObject()["overTargetShare"].isNull());
    const QJsonArray todayOver = today["overTargetCalls"].toArray();
    ASSERT_EQ(todayOver.size(), 1);
    const QJsonObject slow = todayOver[0].toObject();
    EXPECT_EQ(slow["start"].toString(), "2026-12-09T08:40:00");
    EXPECT_EQ(slow["callPoint"].toString(), "0003");
    EXPECT_EQ(slow["callPointName"].toString(), "Room 3");
    EXPECT_EQ(slow["resident"].toString(), "Smith, John");
    EXPECT_EQ(slow["seconds"].toInt(), 300);
    EXPECT_EQ(slow["groups"].toArray(), QJsonArray({"Day staff", "Nurses"}));
    EXPECT_TRUE(slow["escalated"].toBool());

    const QJsonObject week = json["sevenDays"].toObject();
    EXPECT_EQ(week["from"].toString(), "2026-12-03T00:00:00");
    EXPECT_EQ(week["calls"].toInt(), 6);
    // Closed: 40, 60, 90, 180, 300.
    EXPECT_EQ(week["medianSeconds"].toInt(), 90);
    EXPECT_EQ(week["percentile90Seconds"].toInt(), 300);
    EXPECT_EQ(week["overTarget"].toInt(), 2);
    EXPECT_DOUBLE_EQ(week["overTargetShare"].toDouble(), 0.4);
    const QJsonArray weekOver = week["overTargetCalls"].toArray();
    ASSERT_EQ(weekOver.size(), 2);
    EXPECT_EQ(weekOver[0].toObject()["seconds"].toInt(), 300);
    EXPECT_EQ(weekOver[1].toObject()["start"].toString(), "2026-12-07T22:00:00");
    const QJsonArray days = week["byDay"].toArray();
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days[0].toObject()["date"].toString(), "2026-12-03");
    EXPECT_EQ(days[0].toObject()["calls"].toInt(), 1);
    EXPECT_EQ(days[0].toObject()["percentile90Seconds"].toInt(), 40);
    EXPECT_EQ(days[4].toObject()["date"].toString(), "2026-12-07");
    EXPECT_EQ(days[4].toObject()["percentile90Seconds"].toInt(), 180);
    EXPECT_EQ(days[5].toObject()["calls"].toInt(), 0);
    EXPECT_EQ(days[6].toObject()["date"].toString(), "2026-12-09");
    EXPECT_EQ(days[6].toObject()["calls"].toInt(), 4);
}

TEST_F(WebTodayTest, ShowsTheFiguresAndTheChartsOnThePageWithoutInlineScriptOrStyle) {
    listen();
    const WebAnswer page = WebClient::get(port(), "/today");
    ASSERT_EQ(page.status, 200);
    const std::string body = page.body.toStdString();
    EXPECT_THAT(body, HasSubstr("<dt>90th percentile</dt><dd>5:00</dd>"));
    EXPECT_THAT(body, HasSubstr("<dt>Over the target of 2:00</dt><dd>1 of 3 (33.3%)</dd>"));
    EXPECT_THAT(body, HasSubstr("<dt>Over the target of 2:00</dt><dd>2 of 5 (40.0%)</dd>"));
    EXPECT_THAT(body, HasSubstr("<td>0003 - Room 3</td><td>Smith, John</td><td>5:00</td>"
                                "<td>Day staff, Nurses</td>"));
    // Two charts, the same drawing as the report's HTML export, with the bars over the target
    // in red.
    EXPECT_EQ(page.body.count("<svg "), 2);
    EXPECT_THAT(body, HasSubstr("fill=\"#c0392b\""));
    EXPECT_THAT(body, Not(HasSubstr("<script")));
    EXPECT_THAT(body, Not(HasSubstr("style=")));
    EXPECT_THAT(body, HasSubstr("<a href=\"/today\" aria-current=\"page\">Today</a>"));
    EXPECT_THAT(WebClient::get(port(), "/live").body.toStdString(),
                HasSubstr("<a href=\"/today\">Today</a>"));
}

TEST_F(WebTodayTest, ReadsTheLogAgainOnlyAfterHalfAMinute) {
    listen();
    const auto pageCalls = [this] {
        const QByteArray body = WebClient::get(port(), "/today").body;
        const QByteArray tile = "<dt>Calls</dt><dd>";
        const qsizetype at = body.indexOf(tile) + tile.size();
        return body.mid(at, body.indexOf('<', at) - at).toInt();
    };
    EXPECT_EQ(todayJson()["today"].toObject()["calls"].toInt(), 4);
    EXPECT_EQ(pageCalls(), 4);
    database.execute("INSERT INTO CallTransactions (TransID, CallPointCode, CallPoint, CallCode, "
                     "CallStart, CallEnd, DurationSeconds) VALUES (8, '0001', 'Room 1', 'NN', "
                     "'2026-12-09 15:25:00', '2026-12-09 15:26:00', 60)");
    elapsedMs += WebToday::KeepMs - 1;
    EXPECT_EQ(todayJson()["today"].toObject()["calls"].toInt(), 4);
    EXPECT_EQ(pageCalls(), 4);
    elapsedMs += 1;
    now = now.addSecs(30);
    const QJsonObject json = todayJson();
    EXPECT_EQ(json["today"].toObject()["calls"].toInt(), 5);
    EXPECT_EQ(json["taken"].toString(), "2026-12-09T15:30:30");
    EXPECT_EQ(pageCalls(), 5);
}

TEST_F(WebTodayTest, AnUnreadableLogIsAnErrorNeverEmptyFigures) {
    listen();
    ASSERT_TRUE(QFile::remove(database.path()));
    const WebAnswer api = WebClient::get(port(), "/api/today");
    EXPECT_EQ(api.status, 500);
    EXPECT_THAT(QJsonDocument::fromJson(api.body).object()["error"].toString().toStdString(),
                HasSubstr("does not exist"));
    const WebAnswer page = WebClient::get(port(), "/today");
    EXPECT_EQ(page.status, 500);
    EXPECT_THAT(page.body.toStdString(), HasSubstr("class=\"error\""));
    EXPECT_THAT(page.body.toStdString(), Not(HasSubstr("<svg")));
}

} // namespace
