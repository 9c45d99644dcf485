#include "CsvReader.h"
#include "CsvWriter.h"
#include "TestDatabase.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QList<QStringList> readAll(CsvReader& reader, QList<int>* lines = nullptr) {
    QList<QStringList> records;
    QStringList fields;
    while (reader.readRecord(fields)) {
        records << fields;
        if (lines)
            *lines << reader.recordLine();
    }
    return records;
}

} // namespace

TEST(CsvWriter, QuotesOnlyFieldsThatNeedItAndEndsLinesInCrLf) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter writer(buffer);
    ASSERT_TRUE(writer.writeRecord(
        {"plain", "12 High Street, Leeds", "say \"hi\"", "two\nlines", "", " spaced ", "café"}));
    ASSERT_TRUE(writer.writeRecord({"next"}));
    // The byte-order mark opens the file, once.
    EXPECT_EQ(buffer.data(),
              QByteArray("\xEF\xBB\xBFplain,\"12 High Street, Leeds\","
                         "\"say \"\"hi\"\"\",\"two\nlines\",, spaced ,caf\xC3\xA9\r\n"
                         "next\r\n"));
}

TEST(CsvReader, ReadsBackWhatTheWriterWrote) {
    const QList<QStringList> records = {
        {"1", "Anne", "12 High Street, Leeds", "a \"quoted\" word", "line one\r\nline two"},
        {"2", "", ",", "\"", "\n"},
        {"3", "trailing,", "\"\"", " lead", "end"}};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter writer(buffer);
    for (const QStringList& record : records)
        ASSERT_TRUE(writer.writeRecord(record));

    CsvReader reader(buffer.data());
    QList<int> lines;
    EXPECT_EQ(readAll(reader, &lines), records);
    // The first record spans two lines, the second ends with a line break inside quotes.
    EXPECT_EQ(lines, (QList<int>{1, 3, 5}));
    EXPECT_FALSE(reader.readAsWindows1252());
}

TEST(CsvReader, AFileWithoutQuotesSplitsAtEveryCommaWithoutTrimming) {
    CsvReader reader("'ID,Firstname\r\n7, Anne ,,x\"y\r\n\r\nlast");
    EXPECT_EQ(
        readAll(reader),
        (QList<QStringList>{{"'ID", "Firstname"}, {"7", " Anne ", "", "x\"y"}, {""}, {"last"}}));
}

TEST(CsvReader, LineEndingsOfEveryKindAndAnUnclosedQuote) {
    CsvReader reader("a\nb\rc\r\n\"open,\nnever closed");
    QStringList fields;
    QList<int> lines;
    QList<QStringList> records;
    bool openQuote = false;
    while (reader.readRecord(fields)) {
        records << fields;
        lines << reader.recordLine();
        openQuote = reader.recordHasOpenQuote();
    }
    EXPECT_EQ(records, (QList<QStringList>{{"a"}, {"b"}, {"c"}, {"open,\nnever closed"}}));
    EXPECT_EQ(lines, (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(openQuote);
}

TEST(CsvReader, DecodesUtf8WithOrWithoutBomAndOtherwiseWindows1252) {
    CsvReader utf8("\xEF\xBB\xBF"
                   "Zo\xC3\xAB,\xE2\x82\xAC");
    EXPECT_EQ(readAll(utf8), (QList<QStringList>{{"Zoë", "€"}}));
    EXPECT_FALSE(utf8.readAsWindows1252());

    CsvReader ansi("Zo\xEB,Ren\xE9\x80,\x93quoted\x94,\x81");
    EXPECT_EQ(readAll(ansi), (QList<QStringList>{{"Zoë", "René€", "“quoted”", "\u0081"}}));
    EXPECT_TRUE(ansi.readAsWindows1252());
}
