#include "CallLogWatch.h"
#include "ManualClock.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class CallLogWatchTest : public ::testing::Test {
protected:
    int lockWait() const { return database.scalar("PRAGMA busy_timeout").toInt(); }

    TestDatabase database;
    ManualClock clock{QDateTime(QDate(2026, 12, 7), QTime(14, 2, 11))};
    QStringList debugLines;
    QStringList states;
    CallLogWatch watch{database.db(), clock, [this](const QString& line) { debugLines << line; }};
};

TEST_F(CallLogWatchTest, AFailureAndTheRecoveryAreOneLineAndOneStateEachWithTheShortLockWait) {
    watch.setOnChange([this](const QString& state) { states << state; });
    watch.written();
    EXPECT_TRUE(debugLines.isEmpty());
    EXPECT_EQ(watch.stateText(), "Call log: written");

    watch.failed("database is locked Unable to fetch row");
    clock.advance(30);
    watch.failed("database is locked Unable to fetch row");
    EXPECT_FALSE(watch.isWritten());
    EXPECT_EQ(watch.stateText(),
              "Call log: not written since 14:02:11 - another program holds the database locked");
    EXPECT_EQ(lockWait(), CallLogWatch::FailingLockWaitMs);

    // Another cause while failing is news; the time it began is not, nor a failure without a
    // cause of its own.
    watch.failed("database or disk is full");
    watch.failed("cannot commit - no transaction is active");
    EXPECT_EQ(watch.stateText(), "Call log: not written since 14:02:11 - the disk is full");

    watch.written();
    watch.written();
    EXPECT_TRUE(watch.isWritten());
    EXPECT_EQ(lockWait(), CallLogWatch::NormalLockWaitMs);
    ASSERT_EQ(debugLines.size(), 3);
    EXPECT_TRUE(debugLines[0].startsWith("The call log cannot be written: another program holds"));
    EXPECT_EQ(debugLines[2], "The call log is written again (not written since 14:02:11)");
    EXPECT_EQ(states.size(), 3);
    EXPECT_EQ(states.last(), "Call log: written");
}

TEST_F(CallLogWatchTest, InsideABatchOnlyACommitWithRowsAndNoFailureCountsAsWritten) {
    watch.failed("attempt to write a readonly database");
    watch.beginBatch();
    watch.endBatch(true);
    EXPECT_FALSE(watch.isWritten()) << "an empty batch proves nothing";

    watch.beginBatch();
    watch.written();
    watch.failed("attempt to write a readonly database");
    watch.endBatch(true);
    EXPECT_FALSE(watch.isWritten()) << "a batch with a failed row";

    watch.beginBatch();
    watch.written();
    EXPECT_FALSE(watch.isWritten()) << "not on the disk before the commit";
    watch.endBatch(false, "database or disk is full");
    EXPECT_EQ(watch.stateText(), "Call log: not written since 14:02:11 - the disk is full");

    watch.beginBatch();
    watch.written();
    watch.endBatch(true);
    EXPECT_TRUE(watch.isWritten());
}

TEST(CallLogWatchCause, NamesWhatSomeoneCanActOn) {
    EXPECT_EQ(CallLogWatch::cause("attempt to write a readonly database"),
              "the database file is read-only");
    EXPECT_EQ(CallLogWatch::cause("database or disk is full"), "the disk is full");
    EXPECT_EQ(CallLogWatch::cause("database table is locked"),
              "another program holds the database locked");
    EXPECT_EQ(CallLogWatch::cause("disk I/O error"), "the database refuses to write");
}

} // namespace
