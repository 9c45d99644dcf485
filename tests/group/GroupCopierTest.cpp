#include "GroupCopier.h"
#include "CentralConnection.h"
#include "CentralFixture.h"
#include "CentralSchema.h"
#include "DatabaseError.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QDateTime Morning(QDate(2026, 3, 2), QTime(8, 0));

class GroupCopierTest : public CentralFixture {
protected:
    // A copier for the home on its own role's connection, from the mark the home remembers.
    GroupCopier copier(const GroupSettings& settings, const QString& connection,
                       GroupCopyBatch batch = {}) {
        return GroupCopier(home.db(), CentralConnection::open(settings, connection), settings,
                           GroupCopyMark::read(home.db()), batch);
    }
    void copyAll(const GroupSettings& settings) {
        const QString connection = "copy-" + settings.user;
        {
            GroupCopier once = copier(settings, connection);
            once.copy([&](const GroupCopyMark& mark) { mark.write(home.db()); });
        }
        CentralConnection::close(connection);
    }
    int centralCount(const QString& table, const GroupSettings& settings) const {
        return centralScalar("SELECT count(*) FROM " + table + " WHERE home_id = ?::uuid",
                             {settings.homeId})
            .toInt();
    }
    QVariant callValue(const QString& column, const GroupSettings& settings, qint64 transId) const {
        return centralScalar("SELECT " + column +
                                 " FROM calls WHERE home_id = ?::uuid AND trans_id = ?",
                             {settings.homeId, transId});
    }
    void seedCalls(int calls, int pagesPerCall) {
        QSqlDatabase db = home.db();
        db.transaction();
        for (int i = 0; i < calls; ++i) {
            const QDateTime start = Morning.addSecs(i * 60);
            const qint64 id = logCall(start, start.addSecs(30), 30);
            for (int p = 0; p < pagesPerCall; ++p)
                logPage(id, start);
        }
        db.commit();
    }
};

TEST_F(GroupCopierTest, ADaysLogArrivesWithLengthsInstantsEscalationsAndLaterChanges) {
    const GroupSettings settings = homeSettings(createHomeRole(), "Rosewood");
    std::vector<qint64> ids;
    for (int hour = 0; hour < 24; ++hour) {
        const QDateTime start(QDate(2026, 3, 2), QTime(hour, 15));
        ids.push_back(logCall(start, start.addSecs(200), hour * 10));
        logPage(ids.back(), start, 1, hour == 3);
    }
    // A row from before the engine kept lengths, one still open, one waiting page.
    const qint64 older = logCall(Morning, Morning.addSecs(95));
    const qint64 open = logCall(Morning.addSecs(600));
    const qint64 waiting = logPage(open, Morning.addSecs(600), 0);
    const qint64 custom = logCall(Morning, Morning.addSecs(5), 5, "-1", "<custom page>");

    copyAll(settings);

    EXPECT_EQ(centralCount("calls", settings), 27);
    EXPECT_EQ(centralCount("pages", settings), 25);
    EXPECT_EQ(GroupCopyMark::read(home.db()), (GroupCopyMark{custom, waiting}));
    EXPECT_EQ(callValue("response_seconds", settings, ids[7]).toInt(), 70)
        << "the elapsed length the engine stored, not the two times";
    EXPECT_EQ(callValue("response_seconds", settings, older).toInt(), 95);
    EXPECT_TRUE(callValue("response_seconds", settings, open).isNull());
    EXPECT_TRUE(callValue("escalated", settings, ids[3]).toBool());
    EXPECT_FALSE(callValue("escalated", settings, ids[4]).toBool());
    EXPECT_EQ(callValue("extract(epoch FROM call_start)::bigint", settings, ids[5]).toLongLong(),
              QDateTime(QDate(2026, 3, 2), QTime(5, 15)).toSecsSinceEpoch());
    EXPECT_EQ(callValue("call_point", settings, custom).toString(), "<custom page>");
    EXPECT_EQ(
        centralScalar("SELECT home_name FROM homes WHERE home_id = ?::uuid", {settings.homeId})
            .toString(),
        "Rosewood");

    // The open call closes and its page leaves: the copied rows follow, nothing is added.
    home.execute("UPDATE CallTransactions SET CallEnd = ?, DurationSeconds = 42 WHERE TransID = ?",
                 {"2026-03-02 08:10:42", open});
    home.execute(
        "UPDATE CallTransactionPagers SET PageState = 1, DateTimePageLeft = ? WHERE ID = ?",
        {"2026-03-02 08:10:08", waiting});
    copyAll(settings);
    EXPECT_EQ(callValue("response_seconds", settings, open).toInt(), 42);
    EXPECT_EQ(centralScalar("SELECT page_state FROM pages WHERE home_id = ?::uuid AND page_id = ?",
                            {settings.homeId, waiting})
                  .toInt(),
              1);
    EXPECT_EQ(centralCount("calls", settings), 27);
    EXPECT_EQ(centralCount("pages", settings), 25);
}

TEST_F(GroupCopierTest, RowsSentAgainAreStoredOnceAndRowsTheCentralCopyLostAreSentAgain) {
    const GroupSettings settings = homeSettings(createHomeRole(), "Rosewood");
    seedCalls(50, 2);
    copyAll(settings);
    // The home forgets how far it got: everything goes again and is stored once.
    GroupCopyMark{}.write(home.db());
    copyAll(settings);
    EXPECT_EQ(centralCount("calls", settings), 50);
    EXPECT_EQ(centralCount("pages", settings), 100);

    // The central database comes back from an older backup: the home fills the gap.
    QSqlQuery(central()).exec("DELETE FROM pages WHERE page_id > 60");
    QSqlQuery(central()).exec("DELETE FROM calls WHERE trans_id > 30");
    copyAll(settings);
    EXPECT_EQ(centralCount("calls", settings), 50);
    EXPECT_EQ(centralCount("pages", settings), 100);
}

TEST_F(GroupCopierTest, AHomeKilledDuringACopyResumesWithNothingLostAndNothingTwice) {
    const QString role = createHomeRole();
    const GroupSettings settings = homeSettings(role, "Rosewood");
    const GroupCopyBatch batch{100, 300};
    const int calls = batch.calls * 2 + 50;
    seedCalls(calls, 3);
    {
        GroupCopier first = copier(settings, "killed", batch);
        // The home dies right after the first batch is committed, before it notes the mark,
        // and its connection goes with it in the middle of the second batch.
        EXPECT_THROW(first.copy([&](const GroupCopyMark&) {
            groupServer().execute(databaseName,
                                  {"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE usename = '" +
                                   role + "'"});
        }),
                     DatabaseError);
    }
    CentralConnection::close("killed");
    EXPECT_EQ(centralCount("calls", settings), batch.calls)
        << "a batch is in the central database whole or not at all";
    EXPECT_EQ(GroupCopyMark::read(home.db()), GroupCopyMark{});

    copyAll(settings);
    EXPECT_EQ(centralCount("calls", settings), calls);
    EXPECT_EQ(centralCount("pages", settings), calls * 3);
    EXPECT_EQ(GroupCopyMark::read(home.db()).lastTransId, calls);
}

TEST_F(GroupCopierTest, AStatementLeftWaitingIsCancelledAndTheNextCopyGoesThrough) {
    const GroupSettings settings = homeSettings(createHomeRole(), "Rosewood");
    seedCalls(3, 1);
    // Another session holds the calls: the copy's statement waits, as on a server that hangs.
    QSqlDatabase owner = central();
    ASSERT_TRUE(owner.transaction());
    ASSERT_TRUE(QSqlQuery(owner).exec("LOCK TABLE calls IN ACCESS EXCLUSIVE MODE"));
    QElapsedTimer waited;
    waited.start();
    {
        GroupCopier held(home.db(), CentralConnection::open(settings, "held", 300), settings,
                         GroupCopyMark::read(home.db()));
        try {
            held.copy({});
            ADD_FAILURE() << "the copy went through a held table";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(CentralConnection::cause(e.message()), "the server took too long")
                << e.message().toStdString();
        }
    }
    EXPECT_LT(waited.elapsed(), 10000);
    CentralConnection::close("held");
    owner.rollback();
    copyAll(settings);
    EXPECT_EQ(centralCount("calls", settings), 3);
}

TEST_F(GroupCopierTest, ACentralDatabaseOlderThanTheProgramKeepsTheBacklogWaiting) {
    const GroupSettings settings = homeSettings(createHomeRole(), "Rosewood");
    seedCalls(2, 1);
    QSqlQuery(central()).exec("UPDATE velmora_schema SET version = version - 1");
    EXPECT_THROW(copier(settings, "older").copy({}), DatabaseError);
    CentralConnection::close("older");
    EXPECT_EQ(centralCount("calls", settings), 0);
    QSqlQuery(central()).exec("UPDATE velmora_schema SET version = version + 1");
    copyAll(settings);
    EXPECT_EQ(centralCount("calls", settings), 2);
}

TEST_F(GroupCopierTest, AHomesRoleCanNeitherWriteNorReadAnotherHomesRows) {
    const GroupSettings rosewood = homeSettings(createHomeRole(), "Rosewood");
    seedCalls(3, 1);
    copyAll(rosewood);

    GroupSettings intruder = homeSettings(createHomeRole(), "Elm House");
    intruder.homeId = rosewood.homeId;
    try {
        copyAll(intruder);
        FAIL() << "another home's identifier must be refused";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(CentralConnection::cause(e.message()), "refused: rows of another home")
            << e.message().toStdString();
    }
    CentralConnection::close("copy-" + intruder.user);

    const QSqlDatabase elm = CentralConnection::open(intruder, "elm");
    QSqlQuery query(elm);
    ASSERT_TRUE(query.exec("SELECT count(*) FROM calls") && query.next());
    EXPECT_EQ(query.value(0).toInt(), 0) << "another home's calls are not even visible";
    EXPECT_FALSE(query.exec("UPDATE calls SET response_seconds = 1") &&
                 query.numRowsAffected() > 0);
    query.finish();
    CentralConnection::close("elm");
    EXPECT_EQ(centralScalar("SELECT count(*) FROM calls WHERE response_seconds = 30").toInt(), 3);

    // The reports' role reads every home and writes nothing.
    CentralSchema::createLoginRole(central(), databaseName + "_reader", "reader", true);
    const QSqlDatabase reader = CentralConnection::open(
        groupServer().connInfo(databaseName, databaseName + "_reader", "reader"), "reader");
    QSqlQuery read(reader);
    ASSERT_TRUE(read.exec("SELECT count(*) FROM calls") && read.next());
    EXPECT_EQ(read.value(0).toInt(), 3);
    EXPECT_FALSE(read.exec("DELETE FROM calls"));
    EXPECT_EQ(CentralConnection::cause(CentralConnection::message(read.lastError())),
              "permission denied");
    read.finish();
    CentralConnection::close("reader");
}

TEST_F(GroupCopierTest, ResidentsAreInitialsUnlessTheHomeSharesTheirNames) {
    home.execute("INSERT INTO Residents (ID, Firstname, Surname) VALUES (1, 'Mary', 'O''Brien')");
    home.execute("INSERT INTO CallPoints (Value, DisplayValue, CurrentResident) VALUES "
                 "('0012', 'Room 12', 1), ('0013', 'Lounge', NULL), ('0012', 'Twin', NULL)");
    GroupSettings settings = homeSettings(createHomeRole(), "Rosewood");
    const auto resident = [&](const char* number) {
        return centralScalar("SELECT resident FROM call_points WHERE number = ?", {number})
            .toString();
    };
    copyAll(settings);
    EXPECT_EQ(resident("0012"), "M.O.");
    EXPECT_EQ(resident("0013"), "");
    EXPECT_EQ(centralScalar("SELECT count(*) FROM call_points").toInt(), 2);

    settings.shareResidentNames = true;
    copyAll(settings);
    EXPECT_EQ(resident("0012"), "Mary O'Brien");

    settings.shareResidentNames = false;
    copyAll(settings);
    EXPECT_EQ(resident("0012"), "M.O.") << "names once shared are withdrawn when sharing stops";
}

TEST(CentralConnection, NamesTheCausesTheStatusBarShows) {
    EXPECT_EQ(CentralConnection::cause("could not connect to server: Connection refused\n\tIs "
                                       "the server running"),
              "connection refused");
    EXPECT_EQ(CentralConnection::cause("FATAL:  password authentication failed for user \"x\""),
              "password refused");
    EXPECT_EQ(CentralConnection::cause("something new\nand more"), "something new");
}

} // namespace
