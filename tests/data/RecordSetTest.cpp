#include "RecordSet.h"
#include "Database.h"
#include "DatabaseError.h"
#include "TestDatabase.h"
#include "UpgradeDatabase.h"

#include <gtest/gtest.h>

namespace {

class RecordSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Carol", "Anne", "Bob"})
            t.execute("INSERT INTO Rooms (RoomName) VALUES (?)", {QString(name)});
    }
    void openRooms(RecordSet& rs) {
        rs.open(t.db(), "SELECT * FROM Rooms ORDER BY ID", {}, "Rooms");
    }

    TestDatabase t;
};

TEST_F(RecordSetTest, CursorMovesOverEveryRowAndReportsEnds) {
    RecordSet rs;
    openRooms(rs);
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.value("RoomName").toString(), "Carol");
    rs.moveLast();
    EXPECT_EQ(rs.value("RoomName").toString(), "Bob");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value("RoomName"), DatabaseError);
    rs.moveNext();
    EXPECT_EQ(rs.absolutePosition(), 4);
    rs.movePrevious();
    EXPECT_EQ(rs.value("RoomName").toString(), "Bob");
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.value("RoomName").toString(), "Anne");
}

TEST_F(RecordSetTest, FindSearchesForwardFromTheFirstRowWithTypedComparison) {
    t.execute("INSERT INTO Rooms (RoomName) VALUES (?)", {QString("St. Mary's Lounge")});
    RecordSet rs;
    openRooms(rs);
    EXPECT_EQ(rs.findFirst("RoomName", "Anne"), 1);
    EXPECT_EQ(rs.value("ID").toInt(), 2);
    EXPECT_EQ(rs.findFirst("RoomName", "St. Mary's Lounge"), 3);
    EXPECT_EQ(rs.findFirst("ID", 3), 2);
    EXPECT_EQ(rs.findFirst("RoomName", "anne"), -1) << "text compares exactly";
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.findFirst("RoomName", QVariant()), -1) << "null never matches";
    EXPECT_THROW(rs.findFirst("NoSuchColumn", 1), DatabaseError);
}

TEST_F(RecordSetTest, SortOrdersInMemoryWithoutRegardToCaseAndKeepsTies) {
    t.execute("INSERT INTO Rooms (RoomName) VALUES ('anne')");
    RecordSet rs;
    openRooms(rs);
    rs.sort({{"RoomName", true}});
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.value("RoomName").toString();
    EXPECT_EQ(names, (QStringList{"Anne", "anne", "Bob", "Carol"}));
    rs.sort({{"ID", false}});
    EXPECT_EQ(rs.value("RoomName").toString(), "anne");
}

TEST_F(RecordSetTest, PendingChangesKeepOriginalsUntilTheBatchIsWritten) {
    RecordSet rs;
    openRooms(rs);
    rs.setValue("RoomName", "Room 1");
    EXPECT_EQ(rs.status(), RecordSet::RowStatus::Modified);
    EXPECT_EQ(rs.originalValue("RoomName").toString(), "Carol");
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 1").toString(), "Carol");
    rs.moveLast();
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 2);
    rs.addNew();
    rs.setValue("RoomName", "New room");
    EXPECT_EQ(rs.status(), RecordSet::RowStatus::New);
    EXPECT_TRUE(rs.hasPendingChanges());

    rs.updateBatch(t.db());
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(rs.value("ID").toInt(), 4) << "the autonumber is readable after the write";
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 1").toString(), "Room 1");
    EXPECT_EQ(t.scalar("SELECT count(*) FROM Rooms WHERE ID = 3").toInt(), 0);
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 4").toString(), "New room");
    rs.moveFirst();
    EXPECT_EQ(rs.originalValue("RoomName").toString(), "Room 1");
}

TEST_F(RecordSetTest, CurrentRowOnlyWritesNothingElse) {
    RecordSet rs;
    openRooms(rs);
    rs.setValue("RoomName", "First");
    rs.moveNext();
    rs.setValue("RoomName", "Second");
    rs.updateBatch(t.db(), true);
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 1").toString(), "Carol");
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 2").toString(), "Second");
    EXPECT_TRUE(rs.hasPendingChanges());
}

TEST_F(RecordSetTest, ARowSavedByAnotherCollectionFailsTheWholeBatch) {
    RecordSet mine, theirs;
    openRooms(mine);
    openRooms(theirs);
    mine.setValue("RoomName", "Mine 1"); // row 1, untouched by the other
    mine.moveNext();
    mine.setValue("RoomName", "Mine 2");
    theirs.moveNext();
    theirs.setValue("RoomName", "Theirs 2");
    theirs.updateBatch(t.db());

    try {
        mine.updateBatch(t.db());
        FAIL() << "the conflict must be reported";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("row 2 of Rooms")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("ID 2")) << e.message().toStdString();
    }
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 1").toString(), "Carol")
        << "the rows before the conflict are rolled back";
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 2").toString(), "Theirs 2");
    EXPECT_TRUE(mine.hasPendingChanges()) << "nothing pending is lost";
}

TEST_F(RecordSetTest, ADeleteOfARowAnotherDeletedFailsAndRollsBack) {
    RecordSet mine;
    openRooms(mine);
    mine.setValue("RoomName", "Changed");
    mine.moveLast();
    mine.deleteCurrent();
    t.execute("DELETE FROM Rooms WHERE ID = 3");
    EXPECT_THROW(mine.updateBatch(t.db()), DatabaseError);
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 1").toString(), "Carol");
}

TEST_F(RecordSetTest, ColumnInformationComesFromTheTable) {
    RecordSet rs;
    rs.open(t.db(),
            "SELECT Rooms.*, Residents.ID as ResID FROM Rooms LEFT JOIN Residents ON "
            "Rooms.ID = Residents.RoomID",
            {}, "Rooms");
    EXPECT_EQ(rs.columnInfo("RoomName").definedSize, 50);
    EXPECT_TRUE(rs.columnInfo("RoomName").isText);
    EXPECT_TRUE(rs.columnInfo("ID").autoIncrement);
    EXPECT_FALSE(rs.columnInfo("RoomName").autoIncrement);
    EXPECT_FALSE(rs.columnInfo("ResID").writable);
    EXPECT_THROW(rs.setValue("ResID", 1), DatabaseError) << "a joined column cannot be written";
    EXPECT_EQ(rs.columnCount(), 3);
}

TEST_F(RecordSetTest, QueriesTakeBoundValuesAndRejectOtherStatements) {
    RecordSet rs;
    rs.open(t.db(), "SELECT * FROM Rooms WHERE RoomName = ?", {QString("Anne' OR '1'='1")},
            "Rooms");
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_THROW(rs.open(t.db(), "DELETE FROM Rooms", {}, "Rooms"), DatabaseError);
    EXPECT_EQ(t.scalar("SELECT count(*) FROM Rooms").toInt(), 3);
}

TEST_F(RecordSetTest, ATableWithoutAKeyIsWrittenByRowIdentity) {
    t.execute("INSERT INTO Settings (AdminPassword) VALUES ('a')");
    t.execute("INSERT INTO Settings (AdminPassword) VALUES ('a')");
    RecordSet rs;
    rs.open(t.db(), "SELECT * FROM Settings", {}, "Settings");
    rs.moveLast();
    rs.setValue("AdminPassword", "b");
    rs.updateBatch(t.db());
    EXPECT_EQ(t.scalar("SELECT count(*) FROM Settings WHERE AdminPassword = 'a'").toInt(), 1);
    EXPECT_EQ(rs.value("DatabaseVersion").toInt(), CurrentDatabaseVersion);
}

} // namespace
