#include "FormatString.h"
#include "NameValueCollection.h"
#include "TestDatabase.h"
#include "TimeOfDay.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(FormatString, FillsEachPlaceholderOneIndexAfterTheOther) {
    EXPECT_EQ(FormatString("CA{0} 3 {1}{2}", {555, "Hello", "\r"}), "CA555 3 Hello\r");
    EXPECT_EQ(FormatString("{0}-{0}", {"x"}), "x-x");
    EXPECT_EQ(FormatString("a{0}b", {QVariant()}), "ab");
    EXPECT_EQ(FormatString("{0}{1}{2}", {"{1}", "x", "y"}), "xxy");
    EXPECT_EQ(FormatString("{0} {1} {2}", {"only"}), "only {1} {2}");
    EXPECT_EQ(FormatString("none", {1, 2, 3}), "none");
    EXPECT_EQ(FormatString("{ 0}{00}", {"v"}), "{ 0}{00}");
    EXPECT_EQ(FormatString("{10}{1}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}), "ten1");
}

TEST(IsTimeOfDay, AcceptsPlainTimesOnly) {
    for (const char* time : {"08:30", "8:30 PM", "23:59:59", "12:00 AM", "8:30:15 am", "0:00"})
        EXPECT_TRUE(IsTimeOfDay(time)) << time;
    for (const char* text : {"1/1/2000 08:00", "25:00", "abc", "", "12:60", "13:00 PM", "8"})
        EXPECT_FALSE(IsTimeOfDay(text)) << text;
    EXPECT_EQ(ParseTimeOfDay("8:30 PM"), QTime(20, 30));
    EXPECT_EQ(ParseTimeOfDay("12:00 AM"), QTime(0, 0));
    EXPECT_EQ(ParseTimeOfDay("12:15 pm"), QTime(12, 15));
}

TEST(NameValueCollection, LooksUpByPositionNameAndValue) {
    NameValueCollection list;
    list.Add("a", "1");
    list.Add("b", "2");
    list.Add("a", "3");
    EXPECT_EQ(list.value("a"), "1");
    EXPECT_EQ(list.Name(2), "b");
    EXPECT_EQ(list.Name(QString("x")), "");
    EXPECT_EQ(list.IndexOf("b"), 2);
    EXPECT_EQ(list.IndexOf("A"), -1) << "case counts";
    EXPECT_EQ(list.IndexOfValue("3"), 3);
    EXPECT_EQ(list.IndexOfValue("9"), -1);
    EXPECT_EQ(list.value(QString("zz")), "");
}

TEST(NameValueCollection, SettingAValueMovesTheEntryToTheEnd) {
    NameValueCollection list;
    list.Add("a", "1");
    list.Add("b", "2");
    list.setValue(1, "5");
    EXPECT_EQ(list.ToString(","), "b,2,a,5");
    list.Remove(1);
    EXPECT_EQ(list.ToString(","), "a,5");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ToString(","), "");
}

TEST(NameValueCollection, BadPositionsAndDigitKeysAreErrors) {
    NameValueCollection list;
    list.Add("a", "1");
    EXPECT_THROW(list.Name(0), std::out_of_range);
    EXPECT_THROW(list.value(2), std::out_of_range);
    EXPECT_THROW(list.Remove(5), std::out_of_range);
    EXPECT_THROW(list.setValue(3, "x"), std::out_of_range);
    EXPECT_THROW(list.value(QString("1")), std::out_of_range);
    EXPECT_EQ(list.Count(), 1);
}

TEST(NameValueCollection, ParseIsTheInverseOfToString) {
    NameValueCollection list;
    list.Parse("a,1,b,2", ",");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ToString(","), "a,1,b,2");
    list.Parse("x|y", "|");
    EXPECT_EQ(list.value("x"), "y") << "Parse replaces what was there";

    EXPECT_THROW(list.Parse("a,1,b", ","), std::out_of_range);
    EXPECT_EQ(list.Count(), 1) << "the complete pairs before the odd part are kept";
    EXPECT_EQ(list.value("a"), "1");
}

TEST(NameValueCollection, FlatTextKeepsPlaceholdersAndEmptiness) {
    NameValueCollection list;
    list.Add("{1}", "{2}");
    list.Add("n", "{0}");
    EXPECT_EQ(list.ToString(","), "{1},{2},n,{0}");
    list.Parse(list.ToString(","), ",");
    EXPECT_EQ(list.value("n"), "{0}");

    list.Clear();
    list.Parse(list.ToString(","), ",");
    EXPECT_EQ(list.Count(), 0) << "an empty text is an empty collection, not an odd part";
}

} // namespace
