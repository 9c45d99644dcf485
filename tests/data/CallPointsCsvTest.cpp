#include "CallPointsCsv.h"
#include "CallPointBulkAdd.h"
#include "CallPointNumbering.h"
#include "CsvFileError.h"
#include "TestDatabase.h"
#include "TestFile.h"
#include "clsCallpoints.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CallPointsCsvTest : public ::testing::Test {
protected:
    QString file(const QByteArray& bytes) {
        return writeTestFile(dir.filePath("callpoints.csv"), bytes);
    }
    // The failure that reading the bytes gives, as the window shows it; empty when none.
    QString failure(const QByteArray& bytes) {
        try {
            CallPointsCsv::read(file(bytes));
        } catch (const CsvFileError& e) {
            return e.numberAndText();
        }
        return {};
    }

    QTemporaryDir dir;
};

TEST_F(CallPointsCsvTest, FieldsConvertAsTheyWereWrittenByHandOrByAnOlderExport) {
    const QList<CallPointsCsv::Record> records = CallPointsCsv::read(
        file("7,Hall,TRUE, 12 \r\n\r\n0008,\"Bath, east\",0,0\n9,Caf\xe9,-1,3\n10,Office,false,0"));
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].number, "7");
    EXPECT_TRUE(records[0].personalised);
    EXPECT_EQ(records[0].resident, 12);
    EXPECT_EQ(records[1].displayName, "Bath, east");
    EXPECT_FALSE(records[1].personalised);
    EXPECT_EQ(records[2].displayName, QString::fromUtf8("Café"));
    EXPECT_TRUE(records[2].personalised);
    EXPECT_FALSE(records[3].personalised);
}

TEST_F(CallPointsCsvTest, ABadLineIsNamedWithItsNumberAndKind) {
    EXPECT_EQ(failure("1,Hall,False,0\r\n2,Kitchen,False\r\n"),
              "9 - Line 2: there are 3 fields where a call point needs 4.");
    EXPECT_EQ(failure("12345,Hall,False,0\r\n"),
              "13 - Line 1: '12345' is not a call point number from 0000 to 9999.");
    EXPECT_EQ(failure("abc,Hall,False,0\r\n"),
              "13 - Line 1: 'abc' is not a call point number from 0000 to 9999.");
    EXPECT_EQ(failure("1,Hall,maybe,0\r\n"),
              "13 - Line 1: the personalised field 'maybe' is neither True, False nor a number.");
    EXPECT_EQ(failure("1,Hall,False,Ann\r\n"),
              "13 - Line 1: the resident 'Ann' is not a whole number.");
    EXPECT_EQ(failure("1,\"Hall,False,0\r\n"), "13 - Line 1: a quoted field is never closed.");
    EXPECT_EQ(failure("0007,Hall,False,0\r\n7,Office,False,0\r\n"),
              "457 - Line 2: call point 0007 is already on an earlier line.");
    EXPECT_TRUE(failure("1,Hall,False,0,extra\r\n").isEmpty());

    EXPECT_THROW(CallPointsCsv::read(dir.filePath("missing.csv")), CsvFileError);
}

TEST_F(CallPointsCsvTest, ALineThatWouldBlankAnExistingNameIsRefusedBeforeAnythingChanges) {
    TestDatabase database;
    clsCallpoints callPoints;
    callPoints.Init(database.db());
    callPoints.Load();
    callPoints.Add("0007", "Hall", false, 0);
    const QList<CallPointsCsv::Record> records =
        CallPointsCsv::read(file("8,,False,0\r\n9,Office,False,0\r\n7,  ,False,0\r\n"));
    try {
        CallPointsCsv::apply(callPoints, records);
        ADD_FAILURE() << "the blank name was taken";
    } catch (const CsvFileError& e) {
        EXPECT_EQ(e.numberAndText(), "13 - Line 3: the name of call point 7 would be blank.");
    }
    EXPECT_EQ(database.scalar("SELECT group_concat(Value || ':' || DisplayValue) FROM CallPoints")
                  .toString(),
              "0007:Hall");
    // A new call point may come without a name, as the list's Add makes them.
    const CallPointsCsv::ImportCounts counts = CallPointsCsv::apply(callPoints, records.mid(0, 2));
    EXPECT_EQ(counts.added, 2);
}

TEST_F(CallPointsCsvTest, NamingAndNumberingRules) {
    using CallPointNumbering::nameAfter;
    EXPECT_EQ(nameAfter("Bathroom 12"), "Bathroom 13");
    EXPECT_EQ(nameAfter("Room 09"), "Room 10");
    EXPECT_EQ(nameAfter("Lounge"), "Lounge");
    EXPECT_EQ(nameAfter("Room 9b"), "Room 9b");
    EXPECT_EQ(nameAfter("12"), "13");
    EXPECT_EQ(CallPointNumbering::fourDigits(7), "0007");
    EXPECT_EQ(CallPointNumbering::fourDigits(12345), "12345");
    EXPECT_EQ(CallPointNumbering::fourDigits(-7), "-0007");

    const auto fits = [](qint16 first, qint16 count) {
        return CallPointBulkAdd::fitsNumbering({first, count, "Room", 1, false});
    };
    EXPECT_TRUE(fits(9998, 2));
    EXPECT_FALSE(fits(9998, 3));
    EXPECT_FALSE(fits(-1, 2));
    EXPECT_TRUE(fits(-1, 0));
    EXPECT_FALSE(fits(32767, 2));
}

} // namespace
