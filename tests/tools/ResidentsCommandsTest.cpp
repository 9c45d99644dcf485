#include "Database.h"
#include "TestFile.h"
#include "VelmoraDbTool.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    return writeTestFile(dir.filePath(name), bytes);
}

} // namespace

TEST(ResidentsCommands, ImportAndExportTheResidentsFileAsTheWindowDoes) {
    QTemporaryDir dir;
    const QString db = dir.filePath("Devadod.mdb");
    ASSERT_EQ(velmoraDb({"create", db}).exitCode, 0);

    const QString good = writeFile(dir, "good.csv",
                                   "'ID,Firstname,Surname\r\n"
                                   "10,Anne,Smith,,,,,,,,,\"12 High Street, Leeds\",,,\r\n");
    const ToolRun bulk = velmoraDb({"import-residents", db, good, "--bulk"});
    EXPECT_EQ(bulk.exitCode, 0) << bulk.err.toStdString();
    EXPECT_TRUE(bulk.out.contains(": 1 added, 0 changed")) << bulk.out.toStdString();

    const QString bad = writeFile(dir, "bad.csv",
                                  "10,Anne,Smythe,,,,,,,,,,,,\r\n11,Bob,Jones,,,,,,,,,,,,\r\n"
                                  "12,Carol\r\n");
    const ToolRun modify = velmoraDb({"import-residents", db, bad, "--modify"});
    EXPECT_NE(modify.exitCode, 0);
    EXPECT_TRUE(modify.out.contains(": 1 added, 1 changed")) << modify.out.toStdString();
    EXPECT_TRUE(modify.err.contains("There was a problem Importing the list of Residents. 9 - "
                                    "Line 3: there are 2 fields where a resident needs 15."))
        << modify.err.toStdString();

    const QString out = dir.filePath("out.csv");
    const ToolRun exported = velmoraDb({"export-residents", db, out});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.contains("exported 2 residents"));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], "10,Anne,Smythe,1980-01-01,,,,,,,,,,,\r");
    EXPECT_EQ(lines[2], "11,Bob,Jones,1980-01-01,,,,,,,,,,,\r");

    EXPECT_EQ(velmoraDb({"import-residents", db, good}).exitCode, 2);
    EXPECT_NE(velmoraDb({"import-residents", db, dir.filePath("none.csv"), "--bulk"}).exitCode, 0);
}
