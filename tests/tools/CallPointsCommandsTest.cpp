#include "Database.h"
#include "VelmoraDbTool.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CallPointsCommands, ExportAndImportCountAndABadLineIsNamedWithNothingChanged) {
    QTemporaryDir dir;
    const QString db = dir.filePath("Devadod.mdb");
    ASSERT_EQ(velmoraDb({"create", db}).exitCode, 0);
    const QString in = dir.filePath("in.csv");
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1,Hall,False,0\r\n0002,\"Bath, east\",True,3\r\n");
    }
    const ToolRun imported = velmoraDb({"import-callpoints", db, in});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "imported 2 call points from " + in + ": 2 added, 0 updated\n");

    const QString out = dir.filePath("out.csv");
    const ToolRun exported = velmoraDb({"export-callpoints", db, out});
    EXPECT_EQ(exported.out, "exported 2 call points to " + out + "\n");
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "\xEF\xBB\xBF"
                                 "0001,Hall,False,0\r\n0002,\"Bath, east\",True,3\r\n");

    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("3,Office,False,0\r\n2,Bath,False,0\r\n0003,Store,False,0\r\n");
    }
    const ToolRun refused = velmoraDb({"import-callpoints", db, in});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "velmora-db: 457 - Line 3: call point 0003 is already on an earlier line.\n");
    const ToolRun again = velmoraDb({"export-callpoints", db, out});
    EXPECT_EQ(again.out, "exported 2 call points to " + out + "\n");
}

} // namespace
