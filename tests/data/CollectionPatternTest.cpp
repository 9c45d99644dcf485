#include "Collection.h"
#include "RowBase.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// A minimal pair on the Rooms table, to exercise the shared pattern on its own.
class RoomRow : public RowBase {
public:
    QString Name() const { return GetText("RoomName"); }
    void setName(const QString& v) { SetFieldValue("RoomName", v); }
    qint32 ID() const { return GetFieldValue("ID", 0).toInt(); }
    void setID(qint32 v) { SetLongFieldValue("ID", v); }
    QVariant Raw(const QString& c) const { return GetFieldValue(c, "default"); }
};

class RoomCollection : public Collection<RoomRow> {
public:
    void Load() { openRecordSet("SELECT * FROM Rooms ORDER BY ID", {}, "Rooms"); }
    int IndexOfName(const QString& name) { return indexOfValue("RoomName", name); }
    void Save() { saveBatch(); }
    RecordSet& rs() { return recordSet(); }
    void Add(const QString& name) {
        recordSet().addNew();
        SelectedItem().setName(name);
    }
};

class CollectionPatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"One", "Two", "Three", "Four", "Five"})
            t.execute("INSERT INTO Rooms (RoomName) VALUES (?)", {QString(name)});
        rooms.Init(t.db());
        rooms.Load();
    }
    TestDatabase t;
    RoomCollection rooms;
};

TEST_F(CollectionPatternTest, ItemsReturnsTheOneSharedRowObject) {
    RoomRow& first = rooms.Items(0);
    EXPECT_EQ(first.Name(), "One");
    RoomRow& second = rooms.Items(1);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.Name(), "Two");
    EXPECT_EQ(&rooms.SelectedItem(), &first);

    QStringList seen;
    for (int i = 0; i < rooms.Count(); ++i)
        seen << rooms.Items(i).Name();
    EXPECT_EQ(seen, (QStringList{"One", "Two", "Three", "Four", "Five"}));
}

TEST_F(CollectionPatternTest, MoveToPositionReachesEveryPosition) {
    for (int p : {3, 5, 1, 4, 2, 2, 5}) {
        rooms.MoveToPosition(p);
        EXPECT_EQ(rooms.SelectedItem().ID(), p);
    }
    EXPECT_THROW(rooms.Items(5).Name(), DatabaseError) << "no current row after the last";
    EXPECT_THROW(rooms.Items(-1).Name(), DatabaseError);
}

TEST_F(CollectionPatternTest, ClearLeavesNoRows) {
    rooms.Clear();
    EXPECT_EQ(rooms.Count(), 0);
    EXPECT_EQ(rooms.IndexOfName("One"), -1);
    rooms.Load();
    EXPECT_EQ(rooms.Count(), 5);
}

TEST_F(CollectionPatternTest, IndexOfFindsTheFirstMatchOrANegativeResult) {
    t.execute("INSERT INTO Rooms (RoomName) VALUES ('Two')");
    t.execute("INSERT INTO Rooms (RoomName) VALUES ('O''Brien''s room')");
    rooms.Load();
    EXPECT_EQ(rooms.IndexOfName("Two"), 1);
    EXPECT_EQ(rooms.IndexOfName("O'Brien's room"), 6);
    EXPECT_EQ(rooms.SelectedItem().Name(), "O'Brien's room");
    EXPECT_LT(rooms.IndexOfName("Nowhere"), 0);
    EXPECT_THROW(rooms.SelectedItem().Name(), DatabaseError);

    TestDatabase empty;
    RoomCollection none;
    none.Init(empty.db());
    none.Load();
    EXPECT_EQ(none.IndexOfName("One"), -1);
}

TEST_F(CollectionPatternTest, SettingTheSameValueLeavesNoPendingChange) {
    rooms.Items(0).setName("One");
    rooms.Items(0).setID(1);
    EXPECT_FALSE(rooms.rs().hasPendingChanges());
    rooms.Items(0).setName("Uno");
    EXPECT_TRUE(rooms.rs().hasPendingChanges());
}

TEST_F(CollectionPatternTest, TextIsCutToTheColumnSize) {
    rooms.Items(2).setName(QString(80, 'x'));
    rooms.Save();
    EXPECT_EQ(t.scalar("SELECT RoomName FROM Rooms WHERE ID = 3").toString(), QString(50, 'x'));
    EXPECT_EQ(rooms.Items(2).MetaData("RoomName").DefineSize(), 50);
    EXPECT_EQ(rooms.Items(2).MetaData("RoomName").OriginalValue(), QString(50, 'x'));
}

TEST_F(CollectionPatternTest, MetaDataTellsOriginalAndCurrentValues) {
    rooms.Items(0).setName("Changed");
    const clsMetaData meta = rooms.Items(0).MetaData("RoomName");
    EXPECT_EQ(meta.OriginalValue(), "One");
    EXPECT_EQ(meta.value(), "Changed");
    EXPECT_TRUE(rooms.Items(0).MetaData("ID").IsAutoIncrement());
    EXPECT_THROW(rooms.Items(0).MetaData("Nope"), DatabaseError);
}

TEST_F(CollectionPatternTest, AnAddedRowCountsAtOnceAndIsLast) {
    rooms.Add("Six");
    EXPECT_EQ(rooms.Count(), 6);
    EXPECT_EQ(rooms.Items(5).Name(), "Six");
    rooms.Save();
    EXPECT_EQ(rooms.Items(5).ID(), 6);
}

TEST_F(CollectionPatternTest, GetFieldValueGivesTheDefaultForNullOrUnreadable) {
    t.execute("INSERT INTO Rooms (RoomName) VALUES (NULL)");
    rooms.Load();
    EXPECT_EQ(rooms.Items(5).Raw("RoomName").toString(), "default");
    EXPECT_EQ(rooms.Items(5).Raw("NoColumn").toString(), "default");
    EXPECT_EQ(rooms.Items(9).Raw("RoomName").toString(), "default");
}

TEST_F(CollectionPatternTest, UnsavedEditsAreLostAtTheNextLoad) {
    rooms.Items(0).setName("Gone");
    rooms.Load();
    EXPECT_EQ(rooms.Items(0).Name(), "One");
}

TEST_F(CollectionPatternTest, EachCollectionSeesOthersSavesOnlyAfterItsOwnLoad) {
    RoomCollection other;
    other.Init(t.db());
    other.Load();
    rooms.Items(0).setName("Saved elsewhere");
    rooms.Save();
    EXPECT_EQ(other.Items(0).Name(), "One");
    other.Load();
    EXPECT_EQ(other.Items(0).Name(), "Saved elsewhere");
}

TEST_F(CollectionPatternTest, ACollectionWithoutConnectionReportsIt) {
    RoomCollection lonely;
    EXPECT_THROW(lonely.Load(), DatabaseError);
    EXPECT_EQ(lonely.Count(), 0);
}

} // namespace
