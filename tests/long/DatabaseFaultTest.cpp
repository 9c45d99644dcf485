// The call log meets a locked database, a read-only file and a full disk: the paging goes on,
// the fault is one clear debug line and a status the main window shows, nothing is half-written,
// and the log is written again by itself once the fault is gone.
#include "EngineFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

namespace {

struct Fault {
    const char* name;
    const char* cause;
    // Starts the fault; the function it returns ends it.
    std::function<std::function<void()>(TestDatabase&)> begin;
};

class DatabaseFaultTest : public EngineFixture, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override {
        const qint32 group = addGroup("Night staff", 5, 1000);
        addPager(7, "Anna", "1001", group);
        link(addCallPoint("0130", "Room 12"), group);
        link(addCallPoint("0131", "Room 13"), group);
        startEngine();
    }

    int loggedPages() const {
        return database
            .scalar("SELECT count(*) FROM CallTransactionPagers WHERE PagerUser = 'Anna'")
            .toInt();
    }
    int pagesSent(const QString& room) const {
        return int(commandsSent().filter("Go to " + room + " ").size());
    }
};

TEST_P(DatabaseFaultTest, PagingGoesOnTheFaultShowsAndTheLogResumesByItself) {
    receive("NN0130\r");
    runTicks(1);
    ASSERT_EQ(loggedPages(), 1);
    EXPECT_EQ(engine->callLogState(), "Call log: written");

    const std::function<void()> end = GetParam().begin(database);
    receive("NN0131\r");
    runTicks(11);
    // Both calls are paged on their schedules throughout.
    EXPECT_EQ(pagesSent("Room 12"), 3);
    EXPECT_EQ(pagesSent("Room 13"), 3);
    EXPECT_EQ(loggedPages(), 1);
    EXPECT_TRUE(engine->callLogState().startsWith("Call log: not written since 10:00:"));
    EXPECT_TRUE(engine->callLogState().endsWith(GetParam().cause))
        << engine->callLogState().toStdString();
    EXPECT_EQ(
        debugLines.filter("The call log cannot be written: " + QString(GetParam().cause)).size(), 1)
        << debugLines.join("\n").toStdString();

    end();
    runTicks(5);
    EXPECT_EQ(engine->callLogState(), "Call log: written");
    EXPECT_EQ(debugLines.filter("The call log is written again").size(), 1);
    EXPECT_EQ(loggedPages(), 3) << "the next pages of both calls are logged";
    EXPECT_EQ(pagesSent("Room 12"), 4);

    // Whatever was written is whole.
    EXPECT_EQ(database.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(database
                  .scalar("SELECT count(*) FROM CallTransactionPagers WHERE "
                          "DateTimePageSent IS NULL OR PagerUser IS NULL")
                  .toInt(),
              0);
}

std::function<void()> holdWriteLock(TestDatabase& database) {
    // Another program's connection, in the middle of a write.
    auto other = std::make_shared<QSqlDatabase>(database.openSecondConnection());
    QSqlQuery(*other).exec("BEGIN IMMEDIATE");
    return [other] { QSqlQuery(*other).exec("COMMIT"); };
}

std::function<void()> makeReadOnly(TestDatabase& database) {
    database.execute("PRAGMA query_only = 1");
    return [&database] { database.execute("PRAGMA query_only = 0"); };
}

std::function<void()> fillDisk(TestDatabase& database) {
    // The file may not grow by a single page, and the last page of each log table is filled up:
    // what a full disk does to the log.
    database.scalar(
        QString("PRAGMA max_page_count = %1").arg(database.scalar("PRAGMA page_count").toInt()));
    for (const char* fill : {"INSERT INTO CallTransactions (CallPoint) VALUES (?)",
                             "INSERT INTO CallTransactionPagers (PagerUser) VALUES (?)"}) {
        for (const int size : {2000, 200, 20, 1}) {
            try {
                for (;;)
                    database.execute(fill, {QString(size, 'x')});
            } catch (const std::exception&) {
            }
        }
    }
    return [&database] {
        database.execute("DELETE FROM CallTransactions WHERE CallPoint LIKE 'x%'");
        database.execute("DELETE FROM CallTransactionPagers WHERE PagerUser LIKE 'x%'");
        database.scalar("PRAGMA max_page_count = 1073741823");
    };
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DatabaseFaultTest,
    ::testing::Values(Fault{"Locked", "another program holds the database locked", holdWriteLock},
                      Fault{"ReadOnly", "the database file is read-only", makeReadOnly},
                      Fault{"DiskFull", "the disk is full", fillDisk}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

} // namespace
