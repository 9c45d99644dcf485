#include "ResidentsFixture.h"

#include "RememberedValues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ResidentsFileTest : public ResidentsFixture {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ResidentsFileTest, ExportAndImportNeedAdministratorMode) {
    openWindow();
    EXPECT_FALSE(child<QPushButton>("cmdExport")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdImport")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdAdd")->isEnabled());
    window->cmdExport_Click();
    window->cmdImport_Click();
    EXPECT_TRUE(prompt.fileDialogs.isEmpty());
    EXPECT_TRUE(prompt.questions.isEmpty());

    AdministratorMode::set(true);
    window->doSecurityStuff();
    EXPECT_TRUE(child<QPushButton>("cmdExport")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdImport")->isEnabled());
}

TEST_F(ResidentsFileTest, ExportReportsWhereItWroteOrWhyItCouldNot) {
    addResident("Anne", "Smith");
    AdministratorMode::set(true);
    openWindow();
    prompt.fileAnswers = {dir.filePath("out.csv"), dir.filePath("missing/out.csv"), ""};
    click("cmdExport");
    EXPECT_EQ(prompt.fileDialogs.first(),
              "Export Residents|" + QDir::homePath() + "|CSV (*.csv *.CSV)");
    EXPECT_TRUE(QFile::exists(dir.filePath("out.csv")));
    click("cmdExport");
    click("cmdExport"); // cancelled: nothing shown
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, "Export of Residents complete. Exported to '" +
                                           QDir::toNativeSeparators(dir.filePath("out.csv")) + "'");
    EXPECT_TRUE(prompt.messages[1].text.startsWith(
        "There was a problem Exporting the list of Residents. 75 - The file '"));
}

TEST_F(ResidentsFileTest, ImportAsksTheModeRemembersTheFolderAndShowsTheResult) {
    addResident("Anne", "Smith");
    AdministratorMode::set(true);
    openWindow();

    prompt.yesNoAnswers = {UserPrompt::Answer::Cancel};
    click("cmdImport");
    EXPECT_TRUE(prompt.questions.first().endsWith(
        "|Would you like to Bulk Import, Import with Modify or Cancel? \n\n"
        "Yes = Bulk Import (All data is added with no modify (ie ID's are ignored))\n"
        "No = Import with Modify (Unknown IDs are Added, where ID's equal data is modified)\n"
        "Cancel = Cancel Import\n\n(No Residents will be removed)"));
    EXPECT_TRUE(prompt.fileDialogs.isEmpty());

    const QString path = write("new.csv", "1,Anne,Smythe,,,,,,,,,,,,\r\n"
                                          "9,Bob,Jones,,,,,,,,,,,,\r\n");
    prompt.yesNoAnswers = {UserPrompt::Answer::No};
    prompt.fileAnswers = {path};
    click("cmdImport");
    EXPECT_EQ(prompt.fileDialogs.last(),
              "Import Residents|" + QDir::homePath() + "|CSV (*.csv *.CSV)");
    EXPECT_EQ(RememberedValues::getValue("frmResidents", "LastImportPath", ""),
              QFileInfo(path).absolutePath() + "/");
    EXPECT_EQ(rows(), (QStringList{"Anne Smythe", "Bob Jones"}));
    EXPECT_EQ(countText(), "2 residents");
    EXPECT_EQ(mainWindow.reloads, 1);
    EXPECT_TRUE(prompt.messages.empty());

    // A short line: the message names it, the earlier line stays and the list shows it.
    write("bad.csv", "20,Carol,King,,,,,,,,,,,,\r\n21,Dan\r\n");
    prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
    prompt.fileAnswers = {dir.filePath("bad.csv")};
    click("cmdImport");
    EXPECT_EQ(prompt.fileDialogs.last(),
              "Import Residents|" + QFileInfo(path).absolutePath() + "/|CSV (*.csv *.CSV)");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "There was a problem Importing the list of Residents. 9 - "
                                       "Line 2: there are 2 fields where a resident needs 15.");
    EXPECT_EQ(rows(), (QStringList{"Anne Smythe", "Bob Jones", "Carol King"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ResidentsFileTest, ADatabaseThatRefusesTheImportKeepsNoHalfMadeResident) {
    AdministratorMode::set(true);
    openWindow();
    // The resident's details reach the database after the row is made, and are refused there.
    database.execute("CREATE TRIGGER refuse BEFORE UPDATE ON Residents WHEN NEW.Surname = 'Jones' "
                     "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    write("refused.csv", "1,Anne,Smith,,,,,,,,,,,,\r\n2,Bob,Jones,,,,,,,,,,,,\r\n");
    prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
    prompt.fileAnswers = {dir.filePath("refused.csv")};
    click("cmdImport");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        "There was a problem Importing the list of Residents. 13 - Line 2: the database refused "
        "the resident: "))
        << prompt.messages[0].text.toStdString();
    EXPECT_TRUE(prompt.messages[0].text.endsWith("Nothing from line 1 on has been imported."));
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(rows().isEmpty());

    // The window goes on working.
    database.execute("DROP TRIGGER refuse");
    prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
    prompt.fileAnswers = {dir.filePath("refused.csv")};
    click("cmdImport");
    EXPECT_EQ(rows(), (QStringList{"Anne Smith", "Bob Jones"}));
}
