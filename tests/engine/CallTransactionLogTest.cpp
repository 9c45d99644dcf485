#include "CallTransactionLog.h"
#include "DatabaseError.h"
#include "TestDatabase.h"

#include <gmock/gmock.h>

namespace {

const QDateTime tenOClock(QDate(2026, 12, 7), QTime(10, 0, 0));

class CallTransactionLogTest : public ::testing::Test {
protected:
    CallTransactionLogTest() { log.Init(database.db()); }

    QVariant callColumn(qint32 transID, const QString& column) const {
        return database.scalar("SELECT " + column + " FROM CallTransactions WHERE TransID = ?",
                               {transID});
    }

    TestDatabase database;
    CallTransactionLog log;
};

TEST_F(CallTransactionLogTest, ACallOpenedAndCancelledLeavesOneRowWithItsStartAndEnd) {
    const qint32 id = log.logOpeningTransaction("0130", "Room 12", "NN", tenOClock);

    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM CallTransactions").toInt(), 1);
    EXPECT_EQ(callColumn(id, "CallPointCode").toString(), "0130");
    EXPECT_EQ(callColumn(id, "CallPoint").toString(), "Room 12");
    EXPECT_EQ(callColumn(id, "CallCode").toString(), "NN");
    EXPECT_EQ(callColumn(id, "CallStart").toString(), "2026-12-07 10:00:00");
    EXPECT_TRUE(callColumn(id, "CallEnd").isNull());

    log.logClosingTransaction(QString::number(id), tenOClock.addSecs(120), 120);
    EXPECT_EQ(callColumn(id, "CallEnd").toString(), "2026-12-07 10:02:00");
    EXPECT_EQ(callColumn(id, "DurationSeconds").toInt(), 120);

    // A second close writes the later time.
    log.logClosingTransaction(QString::number(id), tenOClock.addSecs(123), 123);
    EXPECT_EQ(callColumn(id, "CallEnd").toString(), "2026-12-07 10:02:03");
}

TEST_F(CallTransactionLogTest, EveryCallGetsItsOwnKey) {
    const qint32 first = log.logOpeningTransaction("0130", "Room 12", "NN", tenOClock);
    const qint32 second = log.logOpeningTransaction("0131", "Room 13", "NN", tenOClock);
    EXPECT_NE(first, second);
    log.logClosingTransaction(QString::number(first), tenOClock.addSecs(5), 5);
    EXPECT_TRUE(callColumn(second, "CallEnd").isNull());
}

TEST_F(CallTransactionLogTest, CustomPagesAndUnknownCallPointsLogTheirNames) {
    const qint32 custom1 = log.logOpeningTransaction("-1", "", "NN", tenOClock);
    const qint32 custom2 = log.logOpeningTransaction("-2", "ignored", "NN", tenOClock);
    const qint32 unknown = log.logOpeningTransaction("0777", "", "NN", tenOClock);

    EXPECT_EQ(callColumn(custom1, "CallPointCode").toString(), "-1");
    EXPECT_EQ(callColumn(custom1, "CallPoint").toString(), "<custom page>");
    EXPECT_EQ(callColumn(custom2, "CallPointCode").toString(), "-2");
    EXPECT_EQ(callColumn(custom2, "CallPoint").toString(), "<custom page>");
    EXPECT_EQ(callColumn(unknown, "CallPoint").toString(), "");
}

TEST_F(CallTransactionLogTest, ANameLongerThanTheColumnIsCutToItsSize) {
    const qint32 id = log.logOpeningTransaction("0130", QString(40, 'x'), "NN", tenOClock);
    EXPECT_EQ(callColumn(id, "CallPoint").toString(), QString(25, 'x'));
}

TEST_F(CallTransactionLogTest, EveryPageToEveryPagerIsARowOfItsCall) {
    const qint32 id = log.logOpeningTransaction("0130", "Room 12", "NN", tenOClock);
    QList<qint32> rowIDs;
    for (int page = 0; page < 3; ++page) {
        const QDateTime sent = tenOClock.addSecs(60 * page);
        rowIDs << log.logTransactionPager(id, 7, "Night staff", sent, "Anna")
               << log.logTransactionPager(id, 8, "Night staff", sent, "Ben")
               << log.logTransactionPager(id, 9, "Night staff", sent, "");
    }

    EXPECT_EQ(
        database.scalar("SELECT COUNT(*) FROM CallTransactionPagers WHERE TransactionID = ?", {id})
            .toInt(),
        9);
    EXPECT_EQ(QSet<qint32>(rowIDs.begin(), rowIDs.end()).size(), 9);
    const QVariantList last = {rowIDs.last()};
    EXPECT_EQ(database.scalar("SELECT PagerNumber FROM CallTransactionPagers WHERE ID = ?", last),
              9);
    EXPECT_EQ(database.scalar("SELECT PagerGroup FROM CallTransactionPagers WHERE ID = ?", last),
              "Night staff");
    EXPECT_EQ(
        database.scalar("SELECT DateTimePageSent FROM CallTransactionPagers WHERE ID = ?", last),
        "2026-12-07 10:02:00");
    EXPECT_EQ(database.scalar("SELECT PagerUser FROM CallTransactionPagers WHERE ID = ?",
                              {rowIDs.first()}),
              "Anna");
}

TEST_F(CallTransactionLogTest, APageRowWaitsUntilItIsMarkedLeftOrNeverSent) {
    const qint32 id = log.logOpeningTransaction("0130", "Room 12", "NN", tenOClock);
    const qint32 left = log.logTransactionPager(id, 7, "Night staff", tenOClock, "Anna");
    const qint32 withdrawn = log.logTransactionPager(id, 8, "Night staff", tenOClock, "Ben");
    const qint32 waiting = log.logTransactionPager(id, 9, "Night staff", tenOClock, "Cleo");
    const auto row = [this](qint32 page) {
        return database
            .scalar("SELECT PageState || '|' || ifnull(DateTimePageLeft, '') || '|' || "
                    "ifnull(PageNotSentReason, '') FROM CallTransactionPagers WHERE ID = ?",
                    {page})
            .toString();
    };
    EXPECT_EQ(row(left), "0||");
    log.markPageLeft(left, tenOClock.addSecs(9));
    log.markPageNotSent(withdrawn, "withdrawn at the cancellation" + QString(60, '!'));
    EXPECT_EQ(row(left), "1|2026-12-07 10:00:09|");
    EXPECT_EQ(row(withdrawn), "2||withdrawn at the cancellation" + QString(21, '!'));
    EXPECT_EQ(log.markWaitingPagesNotSent("the program stopped"), 1);
    EXPECT_EQ(row(waiting), "2||the program stopped");
    EXPECT_EQ(row(left), "1|2026-12-07 10:00:09|");
}

TEST_F(CallTransactionLogTest, TheOpenCallsOfCallPointsSinceAMomentAreFoundNewestFirst) {
    const qint32 old = log.logOpeningTransaction("0130", "Room 12", "NN", tenOClock.addSecs(-7200));
    const qint32 custom = log.logOpeningTransaction("-1", "", "NN", tenOClock);
    const qint32 closed = log.logOpeningTransaction("0131", "Room 13", "NN", tenOClock);
    log.logClosingTransaction(QString::number(closed), tenOClock, 0);
    const qint32 first = log.logOpeningTransaction("0132", "Room 14", "NN", tenOClock);
    const qint32 second = log.logOpeningTransaction("0133", "Room 15", "NN", tenOClock.addSecs(5));
    const std::vector<CallTransactionLog::OpenCall> open =
        log.openCallsSince(tenOClock.addSecs(-3600));
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].transID, second);
    EXPECT_EQ(open[0].callPointCode, "0133");
    EXPECT_EQ(open[0].callStart, tenOClock.addSecs(5));
    EXPECT_EQ(open[1].transID, first);
    EXPECT_NE(old, custom);
}

TEST_F(CallTransactionLogTest, ClosingAnUnknownCallChangesNothing) {
    const qint32 id = log.logOpeningTransaction("0130", "Room 12", "NN", tenOClock);
    EXPECT_NO_THROW(log.logClosingTransaction(QString::number(id + 100), tenOClock, 0));
    EXPECT_TRUE(callColumn(id, "CallEnd").isNull());
}

TEST_F(CallTransactionLogTest, AFailedWriteIsReportedToTheCaller) {
    database.execute("DROP TABLE CallTransactionPagers");
    database.execute("DROP TABLE CallTransactions");
    EXPECT_THROW(log.logOpeningTransaction("0130", "Room 12", "NN", tenOClock), DatabaseError);
    EXPECT_THROW(log.logTransactionPager(1, 7, "Night staff", tenOClock, "Anna"), DatabaseError);
    EXPECT_THROW(log.logClosingTransaction("1", tenOClock, 0), DatabaseError);
    EXPECT_THROW(log.markPageLeft(1, tenOClock), DatabaseError);
    EXPECT_THROW(log.openCallsSince(tenOClock), DatabaseError);
}

} // namespace
