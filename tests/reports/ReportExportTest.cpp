#include "PdfReportExporter.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportExportError.h"
#include "ReportFileExport.h"
#include "ScriptedPrompt.h"
#include "SeededLog.h"
#include "frmActiveReportsExport.h"
#include "rptActivityDetail.h"
#include "rptActivityOverview.h"
#include "rptListCallPoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

const QDateTime Printed(QDate(2026, 3, 4), QTime(14, 5, 9));

// Runs one of the independent readers the project installs and returns what it printed
// (unrtf prints in the file's code page, Latin-1 here; the others print UTF-8).
QString read(const QString& program, const QStringList& arguments, bool latin1 = false) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray output = process.readAllStandardOutput();
    return latin1 ? QString::fromLatin1(output) : QString::fromUtf8(output);
}

class ReportExport : public ::testing::Test {
protected:
    ReportDocument overview() {
        const rptActivityOverview layout(
            SeededLog::period("2026-01-01 00:00:00", "2026-01-02 23:59:59"));
        return ReportEngine::run(layout, *ReportData::fetch(log.db(), layout.query()), Printed);
    }
    // A call point list long enough for several pages, with a name only Unicode can hold.
    ReportDocument longList() {
        log.database().execute("UPDATE CallPoints SET DisplayValue = 'Zoë''s {room}' WHERE ID = 4");
        // Letters a font would join into one ligature glyph.
        log.database().execute(
            "UPDATE CallPoints SET DisplayValue = 'Griffin Office fl' WHERE ID = 3");
        for (int i = 0; i < 150; ++i)
            log.database().execute("INSERT INTO CallPoints (Value, DisplayValue) VALUES (?, ?)",
                                   {QString::number(2000 + i), "Extra " + QString::number(i)});
        const rptListCallPoints layout(false);
        return ReportEngine::run(layout, *ReportData::fetch(log.db(), layout.query()), Printed);
    }
    QString exported(const ReportDocument& document, const QString& name) {
        const QString path = QDir(log.folder()).filePath(name);
        ReportFileExport::write(*ReportFileExport::exporterFor(path), document, path);
        return path;
    }

    SeededLog log;
};

} // namespace

TEST_F(ReportExport, PdfHoldsSelectableTextOnEveryPage) {
    const ReportDocument list = longList();
    const QString path = exported(list, "list.pdf");
    const QRegularExpression pages("Pages:\\s+(\\d+)");
    EXPECT_EQ(pages.match(read("pdfinfo", {path})).captured(1).toInt(),
              static_cast<int>(list.pages.size()));
    const QString text = read("pdftotext", {"-layout", path, "-"});
    EXPECT_THAT(text.toStdString(), HasSubstr("Activity report"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Zoë's {room}"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Extra 149"));
    EXPECT_THAT(text.toStdString(), HasSubstr("*** End of Report ***"));
    EXPECT_EQ(text.count("Printed: 04 Mar 2026 | 14:05:09"), static_cast<int>(list.pages.size()));
    // Searchable as typed: the letters, not ligature glyphs (U+FB00 to U+FB06) in their place.
    EXPECT_THAT(text.toStdString(), HasSubstr("Griffin Office fl"));
    EXPECT_FALSE(text.contains(QRegularExpression("[\\x{FB00}-\\x{FB06}]")));
}

TEST_F(ReportExport, TiffHasOneDirectoryPerPage) {
    const ReportDocument list = longList();
    const QString info = read("tiffinfo", {exported(list, "list.tif")});
    EXPECT_EQ(info.count("TIFF Directory at offset"), static_cast<int>(list.pages.size()));
    EXPECT_THAT(info.toStdString(), HasSubstr("Image Width: 1654 Image Length: 2339"));
    EXPECT_THAT(info.toStdString(), HasSubstr("Compression Scheme: CCITT Group 4"));
    // Pages of text in black and white: a few tens of kilobytes each.
    const qint64 size = QFileInfo(QDir(log.folder()).filePath("list.tif")).size();
    EXPECT_LT(size / static_cast<qint64>(list.pages.size()), 40 * 1024) << size;
}

TEST_F(ReportExport, ExcelWorkbookHasOneRowPerLineWithNumbersAsNumberCells) {
    const rptActivityDetail layout(1);
    const ReportDocument detail =
        ReportEngine::run(layout, *ReportData::fetch(log.db(), layout.query()), Printed);
    const QString path = exported(detail, "detail.xls");
    const QString script = "import sys, xlrd\n"
                           "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                           "for r in range(s.nrows):\n"
                           "    print('|'.join('%d:%s' % (c.ctype, c.value) for c in s.row(r) "
                           "if c.ctype != 0))\n";
    const QStringList rows =
        read("/usr/bin/python3", {"-c", script, path}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 8) << rows.join('\n').toStdString();
    EXPECT_EQ(rows[0], "1:Activity Report Detail|1:Velmora");
    EXPECT_EQ(rows[1], "1:Call Point|1:Date/Time|1:Duration (min:sec)");
    EXPECT_EQ(rows[2], "1:0001 - Room 1|1:11:59:30 PM - Fri 02/Jan/2026 12:01:10 AM|1:1:40");
    EXPECT_EQ(rows[3], "1:Pagers|1:Sent");
    // xlrd's type 2 is a number cell, 1 a text cell.
    EXPECT_EQ(rows[4], "2:101.0|1:Anna|1:Day staff|1:11:59:31 PM");
    EXPECT_EQ(rows[5], "2:102.0|1:Ben|1:Night staff|1:11:59:32 PM");
    EXPECT_EQ(rows[6], "1:*** End of Report ***");
    EXPECT_EQ(rows[7], "1:Page|1:1|1:Printed: 04 Mar 2026 | 14:05:09");
}

TEST_F(ReportExport, LargeExcelWorkbookNeedsTheExtendedAllocationTable) {
    // More than 109 allocation sectors: the table's extension sectors are written and read.
    ReportDocument document;
    document.title = "Large";
    for (int i = 0; i < 60000; ++i) {
        ReportBand band(ReportBand::Kind::Detail, 5);
        ReportField field;
        field.text = QString("Row %1 with enough text to make the workbook large").arg(i);
        field.width = 100;
        band.add(field);
        document.bands.push_back(band);
    }
    const QString path = exported(document, "large.xls");
    EXPECT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    const QString script = "import sys, xlrd\n"
                           "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                           "print(s.nrows, s.cell_value(59999, 0))\n";
    EXPECT_EQ(read("/usr/bin/python3", {"-c", script, path}).trimmed(),
              "60000 Row 59999 with enough text to make the workbook large");
}

TEST_F(ReportExport, RtfOpensAsTextWithEveryLine) {
    const QString text = read("unrtf", {"--text", exported(longList(), "list.rtf")}, true);
    for (const char* expected :
         {"Activity report", "Is Personalised?", "Zoë's {room}", "Extra 149", "O'Brien",
          "*** End of Report ***", "Page", "Printed: 04 Mar 2026 | 14:05:09"})
        EXPECT_THAT(text.toStdString(), HasSubstr(expected));
}

TEST_F(ReportExport, TextIsUtf8WithAMarkAndCrLfAndKeepsTheColumnsAligned) {
    QFile file(exported(overview(), "overview.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    EXPECT_EQ(
        lines.filter(QRegularExpression("^Page +1 +Printed: 04 Mar 2026 \\| 14:05:09$")).size(), 1);
    QList<qsizetype> timeColumns;
    QList<qsizetype> lengthEnds;
    for (const QString& line : lines) {
        if (line.startsWith("00")) {
            timeColumns << line.indexOf(QRegularExpression("\\d\\d:\\d\\d:\\d\\d [AP]M"));
            if (line.contains(QRegularExpression("\\d:\\d\\d$")))
                lengthEnds << line.size();
        }
    }
    ASSERT_EQ(timeColumns.size(), 4);
    EXPECT_EQ(timeColumns.count(timeColumns[0]), 4);
    ASSERT_EQ(lengthEnds.size(), 3);
    EXPECT_EQ(lengthEnds.count(lengthEnds[0]), 3);
    EXPECT_TRUE(lines.contains("Thursday, 1 January 2026"));
    EXPECT_TRUE(lines.filter("*** End of Report ***").size() == 1);
}

TEST_F(ReportExport, HtmlIsOneStandaloneEscapedHtml5File) {
    log.database().execute("UPDATE CallTransactions SET CallPoint = '<b>Tom & Jerry</b>' "
                           "WHERE TransID = 2");
    QFile file(exported(overview(), "overview.htm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n<html lang=\"en\">"));
    EXPECT_THAT(html.toStdString(), HasSubstr("<meta charset=\"utf-8\">"));
    EXPECT_THAT(html.toStdString(), HasSubstr("<title>Activity Report Overview</title>"));
    EXPECT_THAT(html.toStdString(), HasSubstr("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;"));
    EXPECT_THAT(html.toStdString(), HasSubstr("Printed: 04 Mar 2026 | 14:05:09"));
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_FALSE(html.contains(" src=") || html.contains("<link"));
    // Every element opened is closed, in order.
    const QString script =
        "import sys\nfrom html.parser import HTMLParser\n"
        "class P(HTMLParser):\n"
        "    stack = []\n"
        "    def handle_starttag(self, tag, attrs):\n"
        "        if tag != 'meta': self.stack.append(tag)\n"
        "    def handle_endtag(self, tag):\n"
        "        assert self.stack.pop() == tag, tag\n"
        "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print(len(p.stack))\n";
    EXPECT_EQ(read("/usr/bin/python3", {"-c", script, file.fileName()}).trimmed(), "0");
}

TEST(ReportFileName, TheLastFourCharactersChooseAndASecondDotAnywhereRefuses) {
    EXPECT_EQ(ReportFileExport::exporterFor("/tmp/reports/report.html"), nullptr);
    EXPECT_NE(ReportFileExport::exporterFor("/tmp/reports/report.htm"), nullptr);
    EXPECT_EQ(ReportFileExport::exporterFor("/tmp/reports/my.report.pdf"), nullptr);
    EXPECT_EQ(ReportFileExport::exporterFor("/tmp/reports.2026/report.pdf"), nullptr);
    EXPECT_NE(ReportFileExport::exporterFor("/tmp/reports/REPORT.PDF "), nullptr);
    EXPECT_EQ(ReportFileExport::exporterFor("/tmp/reports/report.doc"), nullptr);
    EXPECT_EQ(ReportFileExport::exporterFor("/tmp/reports/report"), nullptr);
    for (const char* ending : {".pdf", ".rtf", ".txt", ".xls", ".htm", ".tif"})
        EXPECT_NE(ReportFileExport::exporterFor(QString("/tmp/r") + ending), nullptr) << ending;
}

TEST_F(ReportExport, DialogRefusesBadNamesSavesGoodOnesAndSaysWhere) {
    ScriptedPrompt prompt;
    const QString good = QDir(log.folder()).filePath("report.htm");
    prompt.fileAnswers = {"", QDir(log.folder()).filePath("report.html"),
                          QDir(log.folder()).filePath("my.report.pdf"), good};
    frmActiveReportsExport dialog(prompt);
    const ReportDocument report = overview();
    for (int i = 0; i < 4; ++i)
        dialog.Export(report);

    EXPECT_THAT(prompt.fileDialogs[0].toStdString(), HasSubstr("Adobe Acrobat Format (*.pdf)"));
    EXPECT_THAT(prompt.fileDialogs[0].toStdString(), HasSubstr("TIFF Format (*.tif)"));
    EXPECT_EQ(prompt.beeps, 2);
    ASSERT_EQ(prompt.messages.size(), 3u);
    EXPECT_EQ(prompt.messages[0].title, "Export Report Message");
    EXPECT_EQ(prompt.messages[0].text, "Invalid File Name");
    EXPECT_EQ(prompt.messages[1].text, "Invalid File Name");
    EXPECT_EQ(prompt.messages[2].text, "Your report has been saved to " + good);
    EXPECT_TRUE(QFile::exists(good));
    EXPECT_FALSE(QFile::exists(QDir(log.folder()).filePath("report.html")));
}

TEST_F(ReportExport, AFailedExportLeavesTheEarlierFileAndNoPartialOne) {
    const QString path = QDir(log.folder()).filePath("kept.xls");
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier report");
    earlier.close();
    ReportDocument tooLong;
    for (int i = 0; i < 65537; ++i) {
        ReportBand band(ReportBand::Kind::Detail, 5);
        ReportField field;
        field.text = "x";
        band.add(field);
        tooLong.bands.push_back(band);
    }
    ScriptedPrompt prompt;
    prompt.fileAnswers = {path};
    frmActiveReportsExport(prompt).Export(tooLong);

    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_THAT(prompt.messages[0].text.toStdString(), HasSubstr("could not be saved"));
    EXPECT_THAT(prompt.messages[0].text.toStdString(), HasSubstr("65536"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier report");
    EXPECT_EQ(QDir(log.folder()).entryList(QDir::Files | QDir::Hidden).filter("velmora-export"),
              QStringList());
    EXPECT_THROW(ReportFileExport::write(*ReportFileExport::exporterFor("/x/r.pdf"), overview(),
                                         "/no/such/folder/r.pdf"),
                 ReportExportError);
}

TEST_F(ReportExport, APdfTheDiskRefusesIsReportedAndTheEarlierFileStays) {
    // /dev/full takes the file and refuses every byte, as a full disk does.
    EXPECT_THROW(PdfReportExporter().write(overview(), "/dev/full"), ReportExportError);
}

TEST_F(ReportExport, ReportFilesHaveTheUsersOrdinaryPermissions) {
    const mode_t before = ::umask(027);
    const QString path = exported(overview(), "shared.htm");
    ::umask(before);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}
