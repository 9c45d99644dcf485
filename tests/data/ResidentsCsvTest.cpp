#include "ResidentsCsv.h"
#include "CsvFileError.h"
#include "TestDatabase.h"
#include "clsResidents.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray Header = "'ID,Firstname,Surname,DOB,Religion,ContactDoctor,Allergies,"
                          "MedicalCondition,SpecialMedication,Notes,NextOfKinName,"
                          "NextOfKinAddress1,NextOfKinAddress2,NextOfKinPhoneHome,"
                          "NextOfKinPhoneMobile\r\n";

class ResidentsCsvTest : public ::testing::Test {
protected:
    ResidentsCsvTest() { residents.Init(database.db()); }

    QString write(const QByteArray& bytes, const QString& name = "in.csv") {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QByteArray read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    qint32 addResident(const QString& first, const QString& surname) {
        residents.Load(-1);
        const qint32 id = residents.Add(first);
        residents.ItemsByID(id).setSurname(surname);
        QString error;
        residents.Save(error, true);
        return id;
    }
    ResidentsCsv::ImportCounts import(const QString& path, ResidentsCsv::ImportMode mode) {
        residents.Load(-1);
        ResidentsCsv::ImportCounts counts;
        ResidentsCsv::importFrom(residents, database.db(), path, mode, counts);
        return counts;
    }
    QStringList record(qint32 id) {
        residents.Load(-1);
        return ResidentsCsv::recordOf(residents.ItemsByID(id));
    }
    int count() { return database.scalar("SELECT count(*) FROM Residents").toInt(); }

    TestDatabase database;
    QTemporaryDir dir;
    clsResidents residents;
};

} // namespace

TEST_F(ResidentsCsvTest, ExportWritesTheHeaderAndOneQuotedWhereNeededLinePerResident) {
    residents.Load(-1);
    const QString empty = dir.filePath("empty.csv");
    EXPECT_EQ(ResidentsCsv::exportTo(residents, empty), 0);
    EXPECT_EQ(read(empty), "\xEF\xBB\xBF" + Header);
    // Residents' details: for their owner's eyes only.
    EXPECT_EQ(QFile::permissions(empty) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    const qint32 id = addResident("Anne", "Smith");
    residents.Load(-1);
    clsResident& anne = residents.ItemsByID(id);
    anne.setDOB(QDate(1931, 5, 4));
    anne.setNextOfKinAddress1("12 High Street, Leeds");
    anne.setNotes("Likes \"tea\"\nNo sugar");
    QString error;
    residents.Save(error, true);
    const QString path = dir.filePath("out.csv");
    EXPECT_EQ(ResidentsCsv::exportTo(residents, path), 1);
    EXPECT_EQ(read(path), "\xEF\xBB\xBF" + Header + QByteArray::number(id) +
                              ",Anne,Smith,1931-05-04,,,,,,\"Likes \"\"tea\"\"\nNo sugar\",,"
                              "\"12 High Street, Leeds\",,,\r\n");
}

TEST_F(ResidentsCsvTest, ExportThenImportInEitherModeKeepsEveryField) {
    const qint32 anneId = addResident("Anne", "Smith");
    addResident("Bob", "O'Brien");
    residents.Load(-1);
    clsResident& anne = residents.ItemsByID(anneId);
    anne.setDOB(QDate(1931, 5, 4));
    anne.setNextOfKinAddress1("12 High Street, Leeds");
    anne.setNotes("Likes \"tea\"\r\nNo sugar, ever");
    anne.setNextOfKinPhoneMobile("07700 900123");
    QString error;
    residents.Save(error, true);
    const QString path = dir.filePath("residents.csv");
    ResidentsCsv::exportTo(residents, path);
    const QStringList anneBefore = record(anneId);

    const ResidentsCsv::ImportCounts modify = import(path, ResidentsCsv::ImportMode::Modify);
    EXPECT_EQ(modify.added, 0);
    EXPECT_EQ(modify.changed, 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(record(anneId), anneBefore);

    TestDatabase other;
    clsResidents copies;
    copies.Init(other.db());
    copies.Load(-1);
    ResidentsCsv::ImportCounts bulk;
    ResidentsCsv::importFrom(copies, other.db(), path, ResidentsCsv::ImportMode::Bulk, bulk);
    EXPECT_EQ(bulk.added, 2);
    copies.Load(-1);
    // The first line's ID seeds the numbering, so an export into an empty database keeps IDs.
    EXPECT_EQ(ResidentsCsv::recordOf(copies.ItemsByID(anneId)), anneBefore);
}

TEST_F(ResidentsCsvTest, BulkNumbersOnFromTheFirstLineAndModifyAddsUnknownIds) {
    const QString path = write(Header + "100,Anne,Smith,,,,,,,,,,,,\r\n"
                                        "7,Bob,Jones,,,,,,,,,,,,\r\n");
    const ResidentsCsv::ImportCounts bulk = import(path, ResidentsCsv::ImportMode::Bulk);
    EXPECT_EQ(bulk.added, 2);
    EXPECT_EQ(database.scalar("SELECT Firstname FROM Residents WHERE ID = 100").toString(), "Anne");
    EXPECT_EQ(database.scalar("SELECT Firstname FROM Residents WHERE ID = 101").toString(), "Bob");

    // A bulk import never numbers a new resident like an existing one, whatever its first ID.
    EXPECT_EQ(import(path, ResidentsCsv::ImportMode::Bulk).added, 2);
    EXPECT_EQ(database.scalar("SELECT min(ID) || '-' || max(ID) FROM Residents").toString(),
              "100-103");

    const QString changes =
        write("100,Ann,Smythe,,,,,,,,,,,,\r\n555,Carol,King,,,,,,,,,,,,\r\n", "modify.csv");
    const ResidentsCsv::ImportCounts modify = import(changes, ResidentsCsv::ImportMode::Modify);
    EXPECT_EQ(modify.changed, 1);
    EXPECT_EQ(modify.added, 1);
    EXPECT_EQ(record(100).mid(1, 2), (QStringList{"Ann", "Smythe"}));
    EXPECT_EQ(database.scalar("SELECT ID FROM Residents WHERE Firstname = 'Carol'").toInt(), 104);
}

TEST_F(ResidentsCsvTest, OldUnquotedFilesReadAsWrittenWithOrWithoutHeader) {
    // Older installations wrote Windows-1252 without quotes, and dates as the workstation
    // showed them.
    const QString path = write("3,Ren\xE9,Dupont,not a date,,, x ,,,,,,,,\r\n"
                               "\r\n"
                               "Comment line,,,\r\n"
                               "4,Zo\xEB,\"Quoted\",1/2/1930 ,,,,,,,,,,,\r\n");
    EXPECT_EQ(import(path, ResidentsCsv::ImportMode::Modify).added, 2);
    residents.Load(-1);
    clsResident& rene = residents.Items(residents.IndexOfFirstname("René"));
    EXPECT_EQ(rene.Surname(), "Dupont");
    EXPECT_EQ(rene.Allergies(), " x ");
    EXPECT_EQ(rene.DOB(), QDate(1980, 1, 1)); // not a date: the new row's default stays
    clsResident& zoe = residents.Items(residents.IndexOfFirstname("Zoë"));
    EXPECT_EQ(zoe.Surname(), "Quoted");
    EXPECT_TRUE(zoe.DOB().isValid());
    EXPECT_EQ(zoe.DOB().year(), 1930);

    // Modify with a bad date leaves the stored date as it is.
    const qint32 zoeId = zoe.ID();
    const QDate zoeDob = zoe.DOB();
    write(QByteArray::number(zoeId) + ",Zoë,Quoted,31/31/31,,,,,,,,,,,\r\n", "bad.csv");
    import(dir.filePath("bad.csv"), ResidentsCsv::ImportMode::Modify);
    residents.Load(-1);
    EXPECT_EQ(residents.ItemsByID(zoeId).DOB(), zoeDob);
}

TEST_F(ResidentsCsvTest, ABadLineStopsTheImportThereAndKeepsTheEarlierLinesWhole) {
    const QString path = write(Header + "1,Anne,Smith,1931-05-04,C of E,,,,,,,,,,\r\n"
                                        "2,Bob,\"Jones\nJr\",,,,,,,,,,,,\r\n"
                                        "3,Carol,Short,,\r\n"
                                        "4,Dan,Never,,,,,,,,,,,,\r\n");
    ResidentsCsv::ImportCounts counts;
    residents.Load(-1);
    try {
        ResidentsCsv::importFrom(residents, database.db(), path, ResidentsCsv::ImportMode::Modify,
                                 counts);
        FAIL() << "the short line was accepted";
    } catch (const CsvFileError& e) {
        EXPECT_EQ(e.number(), CsvFileError::BadFieldCount);
        EXPECT_EQ(e.text(), "Line 5: there are 5 fields where a resident needs 15.");
    }
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(database
                  .scalar("SELECT group_concat(Firstname || ':' || Surname || ':' || "
                          "ifnull(Religion, '')) FROM Residents")
                  .toString(),
              "Anne:Smith:C of E,Bob:Jones\nJr:");

    const QString badId = write("2.5,Eve,,,,,,,,,,,,,\r\n", "id.csv");
    try {
        import(badId, ResidentsCsv::ImportMode::Modify);
        FAIL() << "a fractional ID was accepted";
    } catch (const CsvFileError& e) {
        EXPECT_EQ(e.text(), "Line 1: the ID '2.5' is not a whole number.");
    }
    const QString openQuote =
        write("'comment \"never closed\r\n\"note,\r\n5,Eve,,,,,,,,,,,,,\r\n", "quote.csv");
    try {
        import(openQuote, ResidentsCsv::ImportMode::Modify);
        FAIL() << "a quote that swallows the rest of the file was accepted";
    } catch (const CsvFileError& e) {
        EXPECT_EQ(e.text(), "Line 2: a quoted field is never closed.");
    }
    EXPECT_THROW(import(dir.filePath("missing.csv"), ResidentsCsv::ImportMode::Bulk), CsvFileError);
    EXPECT_EQ(count(), 2);
}
