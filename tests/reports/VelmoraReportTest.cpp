#include "SeededLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

ToolRun velmoraReport(const QStringList& arguments) {
    QProcess process;
    process.start(QDir(qEnvironmentVariable("VELMORA_BIN_DIR")).filePath("velmora-report"),
                  arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(VelmoraReport, WritesEachReportInTheFormatOfItsFileName) {
    SeededLog log;
    const QDir folder(log.folder());
    const ToolRun overview =
        velmoraReport({"--db", log.database().path(), "--out", folder.filePath("night.txt"),
                       "--report", "overview", "--from", "2026-01-01 00:00:00", "--to",
                       "2026-01-02 23:59:59", "--callpoints", "1,15"});
    EXPECT_EQ(overview.exitCode, 0) << overview.err.toStdString();
    EXPECT_EQ(overview.out.trimmed(),
              "Your report has been saved to " + folder.filePath("night.txt"));
    const QString text = contents(folder.filePath("night.txt"));
    EXPECT_THAT(text.toStdString(), HasSubstr("0001 - Room 1"));
    EXPECT_THAT(text.toStdString(), HasSubstr("0015 - Lounge"));
    EXPECT_FALSE(text.contains("Room 3"));

    EXPECT_EQ(velmoraReport({"--db", log.database().path(), "--out", folder.filePath("call.htm"),
                             "--report", "detail", "--trans", "1"})
                  .exitCode,
              0);
    EXPECT_THAT(contents(folder.filePath("call.htm")).toStdString(), HasSubstr("Night staff"));
    EXPECT_EQ(velmoraReport({"--db", log.database().path(), "--out", folder.filePath("list.rtf"),
                             "--report", "callpoints", "--without-group"})
                  .exitCode,
              0);
    EXPECT_THAT(contents(folder.filePath("list.rtf")).toStdString(), HasSubstr("Lounge"));
    EXPECT_FALSE(contents(folder.filePath("list.rtf")).contains("Room 3"));
    EXPECT_EQ(velmoraReport({"--db", log.database().path(), "--out", folder.filePath("group.pdf"),
                             "--report", "group", "--group", "1"})
                  .exitCode,
              0);
    EXPECT_TRUE(contents(folder.filePath("group.pdf")).startsWith("%PDF"));
    EXPECT_EQ(velmoraReport({"--db", log.database().path(), "--out", folder.filePath("resp.txt"),
                             "--report", "response", "--from", "2026-01-01 00:00:00", "--to",
                             "2026-01-02 23:59:59", "--callpoints", "1,3"})
                  .exitCode,
              0);
    const QString response = contents(folder.filePath("resp.txt"));
    EXPECT_THAT(response.toStdString(), HasSubstr("Response Times"));
    EXPECT_THAT(response.toStdString(), HasSubstr("call points 0001, 0003"));
    EXPECT_THAT(response.toStdString(), HasSubstr("0003 - Room 3"));
    EXPECT_FALSE(response.contains("Lounge"));
}

TEST(VelmoraReport, RefusesBadRequestsOnStandardErrorWithoutWritingAFile) {
    SeededLog log;
    const QDir folder(log.folder());
    const QStringList base = {"--db", log.database().path(), "--report", "callpoints"};

    const ToolRun html = velmoraReport(base + QStringList{"--out", folder.filePath("list.html")});
    EXPECT_NE(html.exitCode, 0);
    EXPECT_THAT(html.err.toStdString(), HasSubstr("Invalid File Name"));
    EXPECT_FALSE(QFile::exists(folder.filePath("list.html")));

    const ToolRun dots = velmoraReport(base + QStringList{"--out", folder.filePath("my.list.pdf")});
    EXPECT_THAT(dots.err.toStdString(), HasSubstr("Invalid File Name"));

    const ToolRun date =
        velmoraReport({"--db", log.database().path(), "--out", folder.filePath("o.txt"), "--report",
                       "overview", "--from", "01/01/2026", "--to", "2026-01-02 23:59:59"});
    EXPECT_NE(date.exitCode, 0);
    EXPECT_THAT(date.err.toStdString(), HasSubstr("--from"));

    const ToolRun points =
        velmoraReport({"--db", log.database().path(), "--out", folder.filePath("o.txt"), "--report",
                       "overview", "--from", "2026-01-01 00:00:00", "--to", "2026-01-02 23:59:59",
                       "--callpoints", "1,12345"});
    EXPECT_NE(points.exitCode, 0);
    EXPECT_THAT(points.err.toStdString(), HasSubstr("12345"));
    EXPECT_FALSE(QFile::exists(folder.filePath("o.txt")));

    const ToolRun missing = velmoraReport({"--db", folder.filePath("none.mdb"), "--out",
                                           folder.filePath("o.txt"), "--report", "callpoints"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_THAT(missing.err.toStdString(), HasSubstr("does not exist"));
}
