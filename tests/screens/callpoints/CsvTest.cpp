#include "CallPointsFixture.h"
#include "TestFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class CsvTest : public CallPointsFixture {
protected:
    QString writeFile(const QByteArray& bytes) {
        return writeTestFile(dir.filePath("import.csv"), bytes);
    }
    void importFile(const QString& path) {
        prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
        prompt.fileAnswers = {path};
        window->importCallPoints();
    }
    QStringList rows() const {
        QStringList all;
        const int count = database.scalar("SELECT count(*) FROM CallPoints").toInt();
        for (int i = 0; i < count; ++i)
            all << database
                       .scalar("SELECT Value || '|' || DisplayValue || '|' || "
                               "IsPersonalisedCallpoint || '|' || CurrentResident FROM CallPoints "
                               "ORDER BY ID LIMIT 1 OFFSET ?",
                               {i})
                       .toString();
        return all;
    }

    QTemporaryDir dir;
};

TEST_F(CsvTest, AnExportedFileImportsBackUnchangedEvenWithACommaInAName) {
    addCallPoint("0001", "Bathroom, east", true, 5);
    addCallPoint("0002", "Lounge");
    openWindow();
    const QString path = dir.filePath("callpoints.csv");
    prompt.fileAnswers = {path};
    window->exportCallPoints();
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"Export of Call Points complete. Exported to '" + path + "'"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\xEF\xBB\xBF"
                              "0001,\"Bathroom, east\",True,5\r\n0002,Lounge,False,0\r\n");

    const QStringList before = rows();
    importFile(path);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(prompt.questions.value(0).endsWith(
        "|Are you sure you would like to import over the existing Call Point list? (No call "
        "points will be removed, only added and modified)"));
    EXPECT_EQ(prompt.messages.back().text, "Import of Call Points complete: 0 added, 2 updated.");
}

TEST_F(CsvTest, AnUnquotedFileAddsAndUpdatesAndARepeatedNumberChangesNothing) {
    addCallPoint("0001", "Hall");
    openWindow();
    importFile(writeFile("1,Front Hall,1,0\r\n0009,Sluice,false,7\n"));
    EXPECT_EQ(rows(), QStringList({"0001|Front Hall|1|0", "0009|Sluice|0|7"}));
    EXPECT_EQ(rowTexts(lvItems()), QStringList({"Front Hall", "Sluice"}));
    EXPECT_EQ(mainWindow.reloads, 1);

    // 0009 and 9 are the same call point: the second line stops the import before any change.
    importFile(writeFile("0004,Office,False,0\r\n0009,Store,False,0\r\n9,Linen,False,0\r\n"));
    EXPECT_EQ(prompt.messages.back().text,
              "There was a problem Importing the list of Call Points. 457 - Line 3: call point "
              "0009 is already on an earlier line.");
    EXPECT_EQ(rows(), QStringList({"0001|Front Hall|1|0", "0009|Sluice|0|7"}));

    // Refusing the question or cancelling the dialog does nothing.
    prompt.yesNoAnswers = {UserPrompt::Answer::No};
    window->importCallPoints();
    prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
    window->importCallPoints();
    EXPECT_EQ(prompt.fileDialogs.size(), 3);
}

} // namespace
