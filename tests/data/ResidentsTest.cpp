#include "DatabaseError.h"
#include "TestDatabase.h"
#include "clsResidents.h"

#include <gtest/gtest.h>

namespace {

class ResidentsTest : public ::testing::Test {
protected:
    void SetUp() override { residents.Init(t.db()); }

    qint32 addResident(const QString& first, const QString& sur) {
        t.execute("INSERT INTO Residents (Firstname, Surname) VALUES (?, ?)", {first, sur});
        return t.scalar("SELECT max(ID) FROM Residents").toInt();
    }
    QVariant stored(const QString& column, qint32 id) {
        return t.scalar("SELECT " + column + " FROM Residents WHERE ID = ?", {id});
    }

    TestDatabase t;
    clsResidents residents;
};

TEST_F(ResidentsTest, NullColumnsReadTheirDefaultsAndNamesHaveNoTrailingSpaces) {
    t.execute("INSERT INTO Residents (Firstname) VALUES ('Anne')");
    residents.Load();
    clsResident& r = residents.Items(0);
    EXPECT_EQ(r.DOB(), QDate(1980, 1, 1));
    EXPECT_EQ(r.RoomID(), -1);
    EXPECT_EQ(r.Surname(), "");
    EXPECT_EQ(r.Fullname(), "Anne");
    EXPECT_EQ(r.FullnameSurnameSort(), ", Anne");
    r.setSurname("Smith");
    EXPECT_EQ(r.Fullname(), "Anne Smith");
    EXPECT_EQ(r.FullnameSurnameSort(), "Smith, Anne");
}

TEST_F(ResidentsTest, EditsReachTheDatabaseOnlyOnSave) {
    const qint32 id = addResident("Anne", "Smith");
    residents.Load();
    clsResident& r = residents.ItemsByID(id);
    r.setDOB(QDate(1931, 5, 17));
    r.setNextOfKinName("Mary O'Brien");
    r.setNextOfKinPhoneMobile("07700 900123");
    EXPECT_TRUE(stored("NOK", id).isNull());
    QString error;
    ASSERT_TRUE(residents.Save(error));
    EXPECT_EQ(stored("NOK", id).toString(), "Mary O'Brien");
    EXPECT_EQ(stored("NOKMobilePhone", id).toString(), "07700 900123");
    residents.Load();
    EXPECT_EQ(residents.ItemsByID(id).DOB(), QDate(1931, 5, 17));
}

TEST_F(ResidentsTest, MetaDataGivesColumnSizesAndTheAutonumber) {
    addResident("Anne", "Smith");
    residents.Load();
    clsResident& r = residents.Items(0);
    EXPECT_TRUE(r.IDMetaData().autoIncrement);
    EXPECT_EQ(r.FirstnameMetaData().DefineSize(), 50);
    EXPECT_EQ(r.NextOfKinNameMetaData().DefineSize(), 100);
    EXPECT_EQ(r.NextOfKinPhoneHomeMetaData().DefineSize(), 30);
    EXPECT_EQ(r.NotesMetaData().DefineSize(), 255);
    r.setFirstname("Annabel");
    EXPECT_EQ(r.FirstnameMetaData().OriginalValue(), "Anne");
    EXPECT_EQ(r.FirstnameMetaData().value(), "Annabel");
}

TEST_F(ResidentsTest, SaveChecksTheCurrentRowButWritesEveryRow) {
    QString error = "stale";
    residents.Load();
    EXPECT_FALSE(residents.Save(error));
    EXPECT_EQ(error, "");

    const qint32 anne = addResident("Anne", "Smith");
    const qint32 bob = addResident("Bob", "Jones");
    residents.Load();
    residents.ItemsByID(anne).setSurname("Taylor");
    residents.ItemsByID(bob).setFirstname("   ");
    EXPECT_FALSE(residents.Save(error));
    EXPECT_EQ(error, "The selected Resident could not be saved. Please ensure that this resident "
                     "has a firstname.");
    EXPECT_EQ(stored("Surname", anne).toString(), "Smith"); // nothing written

    residents.ItemsByID(bob).setFirstname("Bob");
    residents.ItemsByID(anne);
    ASSERT_TRUE(residents.Save(error));
    EXPECT_EQ(stored("Surname", anne).toString(), "Taylor");

    residents.ItemsByID(bob).setFirstname("");
    EXPECT_TRUE(residents.Save(error, true));
    EXPECT_EQ(stored("Firstname", bob).toString(), "");
}

TEST_F(ResidentsTest, AddWithAutonumberIgnoresTheGivenID) {
    residents.Load();
    const qint32 id = residents.Add("Anne", 57);
    EXPECT_NE(id, 57);
    EXPECT_EQ(stored("Firstname", id).toString(), "Anne");
    EXPECT_EQ(residents.Count(), 1);
    EXPECT_EQ(residents.SelectedItem().ID(), id);
}

TEST_F(ResidentsTest, AddKeepsTheGivenIDWhenTheColumnIsNoAutonumber) {
    t.execute("DROP TABLE Residents");
    t.execute("CREATE TABLE Residents (ID INTEGER PRIMARY KEY, Firstname VARCHAR(50), "
              "Surname VARCHAR(50), RoomID INTEGER)");
    residents.Load();
    EXPECT_FALSE(residents.SelectedItem().IDMetaData().autoIncrement);
    EXPECT_EQ(residents.Add("Anne", 57), 57);
    EXPECT_EQ(stored("Firstname", 57).toString(), "Anne");
    const qint32 numbered = residents.Add("Bob");
    EXPECT_GT(numbered, 57);
    EXPECT_EQ(stored("Firstname", numbered).toString(), "Bob");
}

TEST_F(ResidentsTest, RemoveDeletesAndReloadsAndFailsForAnUnknownID) {
    const qint32 anne = addResident("Anne", "Smith");
    addResident("Bob", "Jones");
    residents.Load();
    EXPECT_TRUE(residents.Remove(anne));
    EXPECT_EQ(residents.Count(), 1);
    EXPECT_EQ(t.scalar("SELECT count(*) FROM Residents").toInt(), 1);
    EXPECT_THROW(residents.Remove(999), DatabaseError);
}

TEST_F(ResidentsTest, LookUpsFindNamesWithQuotes) {
    addResident("Anne", "Smith");
    const qint32 id = addResident("Siobhán", "O'Brien");
    addResident("D'Arcy", "Jones");
    residents.Load();
    EXPECT_EQ(residents.IndexOfFirstname("D'Arcy"), 1);
    EXPECT_EQ(residents.SelectedItem().Surname(), "Jones");
    EXPECT_LT(residents.IndexOfFirstname("Nobody"), 0);
    EXPECT_EQ(residents.ItemsByID(id).Surname(), "O'Brien");
    EXPECT_LT(residents.IndexOf(999), 0);
}

TEST_F(ResidentsTest, SortOrdersInMemoryWithTies) {
    addResident("Bob", "Smith");
    addResident("ann", "Taylor");
    addResident("Anne", "Smith");
    addResident("Ann", "Brown");
    residents.Load();
    auto names = [this] {
        QStringList list;
        for (int i = 0; i < residents.Count(); ++i)
            list << residents.Items(i).FullnameSurnameSort();
        return list;
    };
    t.execute("DELETE FROM Residents"); // the sort must not ask the database again
    residents.Sort(true);
    EXPECT_EQ(names(), QStringList({"Brown, Ann", "Smith, Anne", "Smith, Bob", "Taylor, ann"}));
    residents.Sort(false);
    EXPECT_EQ(names(), QStringList({"Brown, Ann", "Taylor, ann", "Smith, Anne", "Smith, Bob"}));
}

TEST_F(ResidentsTest, ARoomNeverHasTwoResidents) {
    t.execute("INSERT INTO Residents (ID, Firstname) VALUES (4, 'Anne'), (5, 'Bob')");
    EXPECT_TRUE(residents.setRoomID(4, 9));
    EXPECT_TRUE(residents.setRoomID(5, 9));
    EXPECT_EQ(stored("RoomID", 5).toInt(), 9);
    EXPECT_EQ(stored("RoomID", 4).toInt(), 0);
}

TEST_F(ResidentsTest, AFailedRoomChangeChangesNothing) {
    t.execute("INSERT INTO Residents (ID, Firstname, RoomID) VALUES (4, 'Anne', 9), (5, 'Bob', 2)");
    t.execute("CREATE TRIGGER refuse BEFORE UPDATE OF RoomID ON Residents "
              "WHEN NEW.RoomID = 9 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(residents.setRoomID(5, 9));
    EXPECT_EQ(stored("RoomID", 4).toInt(), 9);
    EXPECT_EQ(stored("RoomID", 5).toInt(), 2);
}

} // namespace
