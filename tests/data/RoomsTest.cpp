#include "TestDatabase.h"
#include "clsResidents.h"
#include "clsRooms.h"

#include <gtest/gtest.h>

namespace {

class RoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rooms.Init(t.db());
        for (const char* name : {"Room1", "St. Mary's Lounge", " ROOM 1 ", "room 1"})
            t.execute("INSERT INTO Rooms (RoomName) VALUES (?)", {QString(name)});
    }

    TestDatabase t;
    clsRooms rooms;
};

TEST_F(RoomsTest, LoadGivesEveryRoomWithItsResidentInNameOrder) {
    t.execute("INSERT INTO Residents (ID, Firstname, RoomID) VALUES (7, 'Anne', 2)");
    rooms.Load();
    ASSERT_EQ(rooms.Count(), 4);
    QStringList names;
    for (int i = 0; i < rooms.Count(); ++i)
        names << rooms.Items(i).Name();
    EXPECT_EQ(names, QStringList({" ROOM 1 ", "room 1", "Room1", "St. Mary's Lounge"}));
    EXPECT_EQ(rooms.Items(3).CurrentResidentID(), 7);
    EXPECT_EQ(rooms.Items(0).CurrentResidentID(), 0);

    rooms.LoadByResidentID(7);
    ASSERT_EQ(rooms.Count(), 1);
    EXPECT_EQ(rooms.SelectedItem().ID(), 2);
    rooms.LoadByResidentID(8);
    EXPECT_EQ(rooms.Count(), 0);
}

TEST_F(RoomsTest, NameSearchesLeaveTheCursorWhereItWas) {
    rooms.Load();
    rooms.Items(3);
    EXPECT_EQ(rooms.IndexOfRoomName("room 1"), 1);
    EXPECT_EQ(rooms.SelectedItem().Name(), "St. Mary's Lounge");
    EXPECT_EQ(rooms.IndexOfRoomName("St. Mary's Lounge"), 3);
    EXPECT_LT(rooms.IndexOfRoomName("ROOM 1"), 0);
    EXPECT_EQ(rooms.SelectedItem().Name(), "St. Mary's Lounge");

    rooms.Items(1);
    EXPECT_EQ(rooms.IndexOfRoomNameStrongCompare("room 1"), 0);
    EXPECT_EQ(rooms.SelectedItem().Name(), "room 1");
    EXPECT_EQ(rooms.IndexOfRoomNameStrongCompare("ST. MARY'S  LOUNGE"), 3);
    EXPECT_LT(rooms.IndexOfRoomNameStrongCompare("Room 2"), 0);

    EXPECT_EQ(rooms.ItemsByRoomname("Room1").Name(), "Room1");
}

TEST_F(RoomsTest, SearchesOnNoRoomsFindNothing) {
    t.execute("DELETE FROM Rooms");
    rooms.Load();
    EXPECT_EQ(rooms.IndexOfRoomName("room 1"), -1);
    EXPECT_EQ(rooms.IndexOfRoomNameStrongCompare("room 1"), -1);
}

TEST_F(RoomsTest, SaveWritesTheCurrentRowOnly) {
    rooms.Load();
    rooms.Items(0).setName("Garden Room");
    rooms.Items(1).setName("Library");
    rooms.Save();
    EXPECT_EQ(t.scalar("SELECT count(*) FROM Rooms WHERE RoomName = 'Library'").toInt(), 1);
    EXPECT_EQ(t.scalar("SELECT count(*) FROM Rooms WHERE RoomName = 'Garden Room'").toInt(), 0);
}

TEST_F(RoomsTest, AddAppendsAndRemoveReloads) {
    rooms.Load();
    const int index = rooms.Add("Conservatory");
    EXPECT_EQ(index, 4);
    EXPECT_EQ(rooms.Items(index).Name(), "Conservatory");
    const qint32 id = rooms.Items(index).ID();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(rooms.Remove(id));
    EXPECT_EQ(rooms.Count(), 4);
    EXPECT_LT(rooms.IndexOf(id), 0);
}

TEST_F(RoomsTest, ARemovedRoomLeavesItsResidentPointingAtIt) {
    clsResidents residents;
    residents.Init(t.db());
    t.execute("INSERT INTO Residents (ID, Firstname) VALUES (7, 'Anne')");
    ASSERT_TRUE(residents.setRoomID(7, 2));
    rooms.Load();
    rooms.Remove(2);
    residents.Load();
    EXPECT_EQ(residents.ItemsByID(7).RoomID(), 2);
    rooms.LoadByResidentID(7);
    EXPECT_EQ(rooms.Count(), 0);
}

} // namespace
