#include "GroupCopyService.h"
#include "CentralFixture.h"
#include "GroupCopyMark.h"
#include "clsSettings.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

class GroupCopyServiceTest : public CentralFixture {
protected:
    void configure(const GroupSettings& settings) {
        if (home.scalar("SELECT count(*) FROM Settings").toInt() == 0)
            home.execute("INSERT INTO Settings (AdminPassword) VALUES ('')");
        clsSettings rows;
        rows.Init(home.db());
        rows.Load();
        GroupSettings withoutId = settings;
        withoutId.homeId.clear();
        withoutId.saveTo(rows.SelectedItem());
        rows.Save();
    }
    QString homeId() const { return home.scalar("SELECT GroupHomeId FROM Settings").toString(); }
    int copiedCalls() const {
        return centralScalar("SELECT count(*) FROM calls WHERE home_id = ?::uuid", {homeId()})
            .toInt();
    }
    int loggedCalls() const { return home.scalar("SELECT count(*) FROM CallTransactions").toInt(); }

    QStringList debugLines;
};

TEST_F(GroupCopyServiceTest, AnOutageDuringAStreamOfCallsLosesNothingAndDoublesNothing) {
    configure(homeSettings(createHomeRole(), "Rosewood"));
    GroupCopyService service(
        home.db(), [&](const QString& line) { debugLines << line; }, 100);
    std::vector<GroupCopyStatus> seen;
    QObject::connect(&service, &GroupCopyService::statusChanged,
                     [&](const GroupCopyStatus& status) { seen.push_back(status); });
    service.reload();
    ASSERT_FALSE(homeId().isEmpty()) << "the home is given its identifier once";
    const QString firstId = homeId();

    // A call every 20 ms, each closed by the next, as the engine would log them.
    qint64 previous = 0;
    QTimer stream;
    QObject::connect(&stream, &QTimer::timeout, [&] {
        const QDateTime now = QDateTime::currentDateTime();
        if (previous != 0)
            home.execute("UPDATE CallTransactions SET CallEnd = ?, DurationSeconds = 1 WHERE "
                         "TransID = ?",
                         {now.toString("yyyy-MM-dd HH:mm:ss"), previous});
        previous = logCall(now);
        logPage(previous, now, 0);
    });
    stream.start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return copiedCalls() > 5; }, 10000));

    ASSERT_TRUE(groupServer().stop());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return service.status().cause == "connection refused" &&
                   service.status().waitingCalls > 0;
        },
        10000))
        << service.status().text().toStdString();
    EXPECT_TRUE(service.status().text().contains(QRegularExpression(
        "^Group: \\d+ calls? waiting since \\d\\d:\\d\\d - connection refused$")))
        << service.status().text().toStdString();
    QTest::qWait(300);
    ASSERT_TRUE(groupServer().start());
    reconnectCentral();
    QTest::qWait(500);
    stream.stop();
    home.execute("UPDATE CallTransactions SET CallEnd = CallStart, DurationSeconds = 1 WHERE "
                 "CallEnd IS NULL");
    home.execute("UPDATE CallTransactionPagers SET PageState = 1");

    // The copy commits a batch on its own thread before the mark and the status reach this one,
    // so the figures are waited for together, not read once.
    struct Figures {
        QString status;
        int copiedCalls, loggedCalls, copiedPages, loggedPages, openOrWaiting;
        qint64 mark, lastCall;
        bool settled() const {
            return status == "Group: up to date" && copiedCalls == loggedCalls &&
                   copiedPages == loggedPages && openOrWaiting == 0 && mark == lastCall;
        }
    };
    const auto figures = [&] {
        return Figures{service.status().text(),
                       copiedCalls(),
                       loggedCalls(),
                       centralScalar("SELECT count(*) FROM pages").toInt(),
                       home.scalar("SELECT count(*) FROM CallTransactionPagers").toInt(),
                       centralScalar("SELECT count(*) FROM calls WHERE call_end IS NULL").toInt() +
                           centralScalar("SELECT count(*) FROM pages WHERE page_state = 0").toInt(),
                       GroupCopyMark::read(home.db()).lastTransId,
                       home.scalar("SELECT max(TransID) FROM CallTransactions").toLongLong()};
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return figures().settled(); }, 20000));
    const Figures last = figures();
    EXPECT_EQ(last.status, "Group: up to date");
    EXPECT_EQ(last.copiedCalls, last.loggedCalls);
    EXPECT_EQ(last.copiedPages, last.loggedPages);
    EXPECT_EQ(last.openOrWaiting, 0) << "the rows closed at the home are closed in the copy";
    EXPECT_EQ(last.mark, last.lastCall);
    EXPECT_TRUE(debugLines.contains("Group: up to date"));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const GroupCopyStatus& status) {
        return status.cause == "connection refused";
    }));

    service.reload();
    EXPECT_EQ(homeId(), firstId) << "the identifier never changes";
}

TEST_F(GroupCopyServiceTest, AHomeWithoutAGroupCopiesNothingAndSaysSo) {
    home.execute("INSERT INTO Settings (AdminPassword) VALUES ('')");
    GroupCopyService service(
        home.db(), [](const QString&) {}, 100);
    service.reload();
    EXPECT_FALSE(service.status().configured);
    EXPECT_EQ(service.status().text(), "Group: not configured");

    GroupSettings incomplete = homeSettings("someone", "");
    configure(incomplete);
    service.reload();
    EXPECT_EQ(service.status().cause, "The home needs the name its reports show.");
}

TEST(GroupCopyStatus, ReadsAsTheStatusBarShowsIt) {
    GroupCopyStatus status;
    status.configured = true;
    status.asOf = QDateTime(QDate(2026, 3, 2), QTime(15, 0));
    EXPECT_EQ(status.text(), "Group: up to date");
    status.waitingCalls = 312;
    status.waitingSince = QDateTime(QDate(2026, 3, 2), QTime(14, 2, 30));
    status.cause = "connection refused";
    EXPECT_EQ(status.text(), "Group: 312 calls waiting since 14:02 - connection refused");
    status.waitingCalls = 1;
    status.waitingSince = QDateTime(QDate(2026, 3, 1), QTime(23, 50));
    status.cause.clear();
    EXPECT_EQ(status.text(), "Group: 1 call waiting since 1 Mar 23:50");
    status.waitingCalls = 0;
    status.cause = "password refused";
    EXPECT_EQ(status.text(), "Group: no calls waiting - password refused");
}

} // namespace
