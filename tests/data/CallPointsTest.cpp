#include "DatabaseError.h"
#include "TestDatabase.h"
#include "clsCallPointsPagerGroups.h"
#include "clsCallpoints.h"
#include "clsPagerGroups.h"

#include <gtest/gtest.h>

namespace {

class CallPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        callPoints.Init(t.db());
        links.Init(t.db());
    }
    void store(const QStringList& numbers) {
        for (const QString& n : numbers)
            t.execute("INSERT INTO CallPoints (Value, DisplayValue) VALUES (?, ?)",
                      {n, "Point " + n});
        callPoints.Load();
    }

    TestDatabase t;
    clsCallpoints callPoints;
    clsCallPointsPagerGroups links;
};

TEST_F(CallPointsTest, LoadOrdersByNumberValue) {
    store({"0100", "0010", "0001", "9999"});
    ASSERT_EQ(callPoints.Count(), 4);
    QStringList numbers;
    for (int i = 0; i < callPoints.Count(); ++i)
        numbers << callPoints.Items(i).Number();
    EXPECT_EQ(numbers, QStringList({"0001", "0010", "0100", "9999"}));
}

TEST_F(CallPointsTest, NumberLookUpNormalisesToFourDigits) {
    store({"0000", "0001", "0010", "0130", "2345"});
    const struct {
        const char* number;
        int expected;
    } cases[] = {{"130", 3},   {"0130", 3}, {"00130", 3}, {"10", 2},    {"0", 0},     {"0000", 0},
                 {"12345", 4}, {"abc", -1}, {"", -1},     {"-130", -1}, {" 130", -1}, {"131", -1}};
    for (const auto& c : cases) {
        const int found = callPoints.IndexOfCallPointNumber(c.number);
        if (c.expected < 0)
            EXPECT_LT(found, 0) << c.number;
        else
            EXPECT_EQ(found, c.expected) << c.number;
    }
    EXPECT_EQ(callPoints.ItemsByNumber(130).DisplayName(), "Point 0130");
}

TEST_F(CallPointsTest, NumberLookUpLeavesTheCursorLikeASearch) {
    store({"0001", "0002"});
    EXPECT_EQ(callPoints.IndexOfCallPointNumber("2"), 1);
    EXPECT_EQ(callPoints.SelectedItem().Number(), "0002");
    EXPECT_LT(callPoints.IndexOfCallPointNumber("3"), 0);
    EXPECT_THROW(callPoints.SelectedItem().ID(), DatabaseError);

    callPoints.Clear();
    EXPECT_EQ(callPoints.IndexOfCallPointNumber("1"), -1);
}

TEST_F(CallPointsTest, NumberLookUpSeesAddedAndRenumberedRows) {
    store({"0001", "0005"});
    EXPECT_LT(callPoints.IndexOfCallPointNumber("7"), 0);
    const int added = callPoints.Add("7", "", false, 0);
    EXPECT_EQ(callPoints.IndexOfCallPointNumber("7"), added);
    callPoints.Items(0).setNumber("0009");
    EXPECT_LT(callPoints.IndexOfCallPointNumber("1"), 0);
    EXPECT_EQ(callPoints.IndexOfCallPointNumber("9"), 0);
    callPoints.Items(1).setNumber("0009"); // two rows with one number: the first wins
    EXPECT_EQ(callPoints.IndexOfCallPointNumber("9"), 0);
    callPoints.Load();
    EXPECT_EQ(callPoints.IndexOfCallPointNumber("1"), 0);
}

TEST_F(CallPointsTest, AddFormatsTheNumberAndNamesUnnamedPoints) {
    callPoints.Load();
    EXPECT_EQ(callPoints.Add("130", "  ", false, 0), 0);
    clsCallPointItem& item = callPoints.SelectedItem();
    EXPECT_EQ(item.Number(), "0130");
    EXPECT_EQ(item.DisplayName(), "<Call Point 130>");
    EXPECT_FALSE(item.IsPersonalised());
    EXPECT_EQ(item.Resident(), 0);

    EXPECT_EQ(callPoints.Add("12345", "St. Mary's Lounge", true, -4), 1);
    EXPECT_EQ(callPoints.SelectedItem().Number(), "12345");
    EXPECT_EQ(callPoints.SelectedItem().Resident(), 0);
    EXPECT_TRUE(callPoints.SelectedItem().IsPersonalised());
    EXPECT_LT(callPoints.IndexOfCallPointNumber("12345"), 0); // never found: four digits count
    EXPECT_EQ(callPoints.IndexOfCallPointName("St. Mary's Lounge"), 1);

    EXPECT_EQ(callPoints.Add("0007", "", false, 3), 2);
    EXPECT_EQ(callPoints.SelectedItem().DisplayName(), "<Call Point 0007>");
    EXPECT_EQ(callPoints.SelectedItem().Resident(), 3);

    EXPECT_EQ(callPoints.Add("x", "Nowhere", false, 0), 0);
    EXPECT_EQ(t.scalar("SELECT count(*) FROM CallPoints").toInt(), 3);
    callPoints.Load();
    EXPECT_EQ(callPoints.ItemsByID(callPoints.Items(0).ID()).Number(), "0007");
}

TEST_F(CallPointsTest, EditsAreSavedAndRemoveKeepsTheLinks) {
    store({"0001", "0002"});
    const qint32 id = callPoints.Items(0).ID();
    callPoints.Items(0).setDisplayName("Bathroom");
    callPoints.Items(1).setResident(12);
    callPoints.Save();
    EXPECT_EQ(t.scalar("SELECT DisplayValue FROM CallPoints WHERE ID = ?", {id}).toString(),
              "Bathroom");
    EXPECT_EQ(t.scalar("SELECT count(*) FROM CallPoints WHERE CurrentResident = 12").toInt(), 1);

    links.Add(id, 3);
    EXPECT_TRUE(callPoints.Remove(id));
    EXPECT_EQ(callPoints.Count(), 1);
    EXPECT_EQ(t.scalar("SELECT count(*) FROM CallPointsPagerGroups").toInt(), 1);
}

TEST_F(CallPointsTest, LinksAreReadFreshAndADuplicateIsANoOp) {
    store({"0001"});
    clsCallPointItem& item = callPoints.Items(0);
    const qint32 id = item.ID();
    EXPECT_TRUE(item.PagerGroups().isEmpty());

    clsPagerGroups groups;
    groups.Init(t.db());
    EXPECT_FALSE(groups.CallPointBelongsToPagerGroup(id, 3));
    EXPECT_TRUE(links.Add(id, 3));
    EXPECT_TRUE(links.Add(id, 5));
    EXPECT_TRUE(links.Add(id, 3));
    EXPECT_EQ(t.scalar("SELECT count(*) FROM CallPointsPagerGroups").toInt(), 2);
    EXPECT_EQ(item.PagerGroups(), QList<qint32>({3, 5}));
    EXPECT_TRUE(groups.CallPointBelongsToPagerGroup(id, 3));
    EXPECT_FALSE(groups.CallPointBelongsToPagerGroup(id + 1, 3));

    links.Remove(id, 3);
    EXPECT_EQ(item.PagerGroups(), QList<qint32>({5}));
    EXPECT_FALSE(groups.CallPointBelongsToPagerGroup(id, 3));
}

TEST_F(CallPointsTest, LoadedLinksSeeWhatWasSavedBeforeThem) {
    clsPagerGroups groups;
    groups.Init(t.db());
    links.Add(1, 3);
    groups.LoadLinks();
    links.Add(1, 4);
    EXPECT_TRUE(groups.LinkLoaded(1, 3));
    EXPECT_FALSE(groups.LinkLoaded(1, 4));
    EXPECT_FALSE(groups.LinkLoaded(3, 1));
    EXPECT_TRUE(groups.HasLinksLoaded(1));
    EXPECT_FALSE(groups.HasLinksLoaded(3));
    groups.LoadLinks();
    EXPECT_TRUE(groups.LinkLoaded(1, 4));
    links.Remove(1, 3);
    links.Remove(1, 4);
    groups.LoadLinks();
    EXPECT_FALSE(groups.HasLinksLoaded(1));
}

TEST_F(CallPointsTest, AFailedLinkWriteIsReportedNotThrown) {
    t.execute("DROP TABLE CallPointsPagerGroups");
    EXPECT_FALSE(links.Add(1, 3));
}

} // namespace
