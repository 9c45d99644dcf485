// Every window's writes meet a database that refuses them, as a full disk or a damaged file
// would: the window says what failed, keeps nothing half-made, and the program pages on.
#include "AdministratorMode.h"
#include "ShellFixture.h"
#include "TestFile.h"
#include "frmSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString Refusal = QStringLiteral("the disk is full");

class WindowDatabaseFailureTest : public ShellFixture {
protected:
    WindowDatabaseFailureTest() {
        database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Mary', "
                         "'Smith', 0)");
        addTwoRoomsPagingAnna();
        loadWindow();
        // The windows' editing controls are an administrator's.
        AdministratorMode::set(true);
    }
    ~WindowDatabaseFailureTest() override { AdministratorMode::set(false); }

    // From now on every change of the table fails with the database's own error.
    void failWrites(const QString& table) {
        for (const QString change : {"INSERT", "UPDATE", "DELETE"})
            database.execute(QString("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT "
                                     "RAISE(ABORT, '%3'); END")
                                 .arg(table, change, Refusal));
    }
    void mendWrites(const QString& table) {
        for (const QString change : {"INSERT", "UPDATE", "DELETE"})
            database.execute(QString("DROP TRIGGER fail_%1_%2").arg(table, change));
    }

    // Every row of the table, to compare before and after.
    QStringList rows(const QString& table) const {
        QSqlQuery query(database.db());
        EXPECT_TRUE(query.exec("SELECT * FROM " + table + " ORDER BY rowid"));
        QStringList all;
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < query.record().count(); ++c)
                values << query.value(c).toString();
            all << values.join('|');
        }
        return all;
    }

    // The one box shown since the last look, which names what failed and the database's text.
    void expectOneFailureShown(const QString& failure) {
        ASSERT_EQ(prompt.messages.size(), 1u) << prompt.messageTexts().join("\n").toStdString();
        EXPECT_TRUE(prompt.messages[0].text.contains(failure))
            << prompt.messages[0].text.toStdString();
        EXPECT_TRUE(prompt.messages[0].text.contains(Refusal))
            << prompt.messages[0].text.toStdString();
        prompt.messages.clear();
    }

    // The engine lives on: a call raised now is paged, and its cancellation too.
    void expectPagingGoesOn() {
        pagerLine.writes.clear();
        call("NN0130\r");
        EXPECT_TRUE(pagerLine.written().contains("CA1001 3 Paging Anna: Go to Room 12\r"))
            << pagerLine.written().data();
        call("NC0130\r");
        EXPECT_TRUE(pagerLine.written().contains("CA1001 3 Cancelled: Room 12\r"))
            << pagerLine.written().data();
        tick(6);
    }

    template <class T> static T* control(QWidget* window, const QString& name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void press(QWidget* window, const QString& button) {
        control<QPushButton>(window, button)->click();
    }
};

TEST_F(WindowDatabaseFailureTest, ResidentsSaveAddRemoveAndImport) {
    window->showResidents();
    frmResidents* residents = window->residentsWindow();
    ASSERT_NE(residents, nullptr);
    auto* list = control<QTreeWidget>(residents, "lvwItems");
    auto* firstname = control<QLineEdit>(residents, "txtFirstname");
    failWrites("Residents");
    const QStringList stored = rows("Residents");

    firstname->selectAll();
    QTest::keyClicks(firstname, "Maria");
    press(residents, "cmdSave");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "A problem occured trying to Save this Resident");
    EXPECT_TRUE(prompt.messages[0].text.contains(Refusal));
    prompt.messages.clear();
    EXPECT_EQ(firstname->text(), "Maria") << "the edit stays to be saved again";

    press(residents, "cmdAdd");
    expectOneFailureShown("The Resident could not be added.");
    EXPECT_EQ(list->topLevelItemCount(), 1);

    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    list->topLevelItem(0)->setSelected(true);
    press(residents, "cmdRemove");
    expectOneFailureShown("The Resident could not be removed.");
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(rows("Residents"), stored);

    // Neither the resident that was not added nor the removal that failed waits in the window
    // for the next save: once the database takes writes again, Save stores the edit alone.
    mendWrites("Residents");
    press(residents, "cmdSave");
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messageTexts().join("\n").toStdString();
    EXPECT_EQ(database.scalar("SELECT group_concat(Firstname) FROM Residents").toString(), "Maria");

    failWrites("Residents");
    const QStringList saved = rows("Residents");
    prompt.yesNoAnswers.push_back(UserPrompt::Answer::No);
    prompt.fileAnswers.push_back(writeTestFile(QDir(database.folder()).filePath("residents.csv"),
                                               "1,Maria,Smith,,,,,,,,,,,,\r\n"
                                               "2,Tom,Jones,,,,,,,,,,,,\r\n"));
    press(residents, "cmdImport");
    expectOneFailureShown("There was a problem Importing the list of Residents.");
    EXPECT_EQ(rows("Residents"), saved);
    EXPECT_EQ(list->topLevelItemCount(), 1);

    expectPagingGoesOn();
}

TEST_F(WindowDatabaseFailureTest, CallPointsTicksAddRemoveRenameAndImport) {
    window->showCallPoints();
    frmCallPoints* callPoints = window->callPointsWindow();
    ASSERT_NE(callPoints, nullptr);
    auto* list = control<QTreeWidget>(callPoints, "lvItems");
    auto* groups = control<QTreeWidget>(callPoints, "lvGroups");
    failWrites("CallPointsPagerGroups");
    const QStringList links = rows("CallPointsPagerGroups");

    // Room 12 unlinked, Room 13 linked: neither is stored, and the ticks show what is.
    list->setCurrentItem(list->topLevelItem(0));
    groups->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    expectOneFailureShown("The Pager Group links could not be saved.");
    EXPECT_EQ(groups->topLevelItem(0)->checkState(0), Qt::Checked);
    list->setCurrentItem(list->topLevelItem(1));
    groups->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "The Pager Group links could not be saved. Call Point 2 "
                                       "could not be linked to the group.");
    prompt.messages.clear();
    EXPECT_EQ(groups->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(rows("CallPointsPagerGroups"), links);

    failWrites("CallPoints");
    const QStringList stored = rows("CallPoints");
    prompt.inputAnswers.push_back("140");
    press(callPoints, "cmdAdd");
    expectOneFailureShown("The Call Points could not be added.");
    EXPECT_EQ(list->topLevelItemCount(), 2);

    list->setCurrentItem(list->topLevelItem(1));
    list->topLevelItem(1)->setText(0, "Lounge");
    expectOneFailureShown("The Call Point could not be renamed.");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Room 13");

    auto* personalised = control<QCheckBox>(callPoints, "chkPersonalisedNotification");
    personalised->click();
    expectOneFailureShown("The Call Point could not be saved.");
    EXPECT_FALSE(personalised->isChecked());

    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    press(callPoints, "cmdRemove");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "The Call Point 'Room 13' could not be removed.");
    prompt.messages.clear();
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // Neither the call point that was not added nor the name and the tick that were not stored
    // wait for the next save.
    mendWrites("CallPoints");
    press(callPoints, "cmdSave");
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messageTexts().join("\n").toStdString();
    EXPECT_EQ(rows("CallPoints"), stored);

    failWrites("CallPoints");
    prompt.fileAnswers.push_back(writeTestFile(QDir(database.folder()).filePath("points.csv"),
                                               "0131,Lounge,False,0\r\n0150,Garden,False,0\r\n"));
    press(callPoints, "cmdImport");
    expectOneFailureShown("There was a problem Importing the list of Call Points.");
    EXPECT_EQ(rows("CallPoints"), stored);
    EXPECT_EQ(list->topLevelItemCount(), 2);

    expectPagingGoesOn();
}

TEST_F(WindowDatabaseFailureTest, PagersAndGroupsEditsAndEnabledBoxes) {
    window->showPagers();
    frmPagers* pagers = window->pagersWindow();
    ASSERT_NE(pagers, nullptr);
    auto* tree = control<QTreeWidget>(pagers, "tvwItems");
    failWrites("PagerGroup");
    failWrites("Pagers");
    const QStringList stored = rows("PagerGroup") + rows("Pagers");
    QTreeWidgetItem* group = tree->topLevelItem(0);
    QTreeWidgetItem* pager = group->child(0);

    // A box that could not be stored shows again whom the engine pages.
    group->setCheckState(0, Qt::Unchecked);
    expectOneFailureShown("There was a problem with the pagers and groups.");
    EXPECT_EQ(group->checkState(0), Qt::Checked);
    pager->setCheckState(0, Qt::Unchecked);
    expectOneFailureShown("There was a problem with the pagers and groups.");
    EXPECT_EQ(pager->checkState(0), Qt::Checked);

    prompt.inputAnswers.push_back("Day staff");
    press(pagers, "cmdAddGroup");
    expectOneFailureShown("There was a problem with the pagers and groups.");
    tree->setCurrentItem(group);
    prompt.inputAnswers.push_back("8");
    press(pagers, "cmdAddPager");
    expectOneFailureShown("There was a problem with the pagers and groups.");
    tree->setCurrentItem(pager);
    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    press(pagers, "cmdRemove");
    expectOneFailureShown("There was a problem with the pagers and groups.");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);

    // An edited field is saved when it is left, and again when the window closes.
    tree->setCurrentItem(group);
    auto* interval = control<QLineEdit>(pagers, "txtIntervalBetweenPages");
    interval->selectAll();
    QTest::keyClicks(interval, "120");
    emit interval->editingFinished();
    expectOneFailureShown("There was a problem with the pagers and groups.");
    pagers->close();
    expectOneFailureShown("There was a problem with the pagers and groups.");
    EXPECT_EQ(rows("PagerGroup") + rows("Pagers"), stored);

    expectPagingGoesOn();
}

TEST_F(WindowDatabaseFailureTest, SettingsApplyAndResetKeepTheStoredTexts) {
    frmSettings settings(
        {database.db(), prompt, *window, "Velmora", "1.2.3", [] { FAIL() << "no program end"; }});
    failWrites("Settings");
    const QStringList stored = rows("Settings");
    auto* pagerMessage = control<QLineEdit>(&settings, "txtMessagePager");
    pagerMessage->selectAll();
    QTest::keyClicks(pagerMessage, "Go to %CN now");
    press(&settings, "cmdSave");
    expectOneFailureShown("The settings could not be saved.");
    press(&settings, "cmdResetMessage");
    expectOneFailureShown("The settings could not be saved.");
    EXPECT_EQ(rows("Settings"), stored);
    settings.reject();

    // The engine pages with the texts that are stored.
    expectPagingGoesOn();
}

TEST_F(WindowDatabaseFailureTest, ACustomPageAndTheCallsAfterItGoOutThoughTheLogRefusesThem) {
    failWrites("CallTransactions");
    failWrites("CallTransactionPagers");
    window->showSendCustomPage();
    auto* custom = window->findChild<frmSendCustomPage*>();
    ASSERT_NE(custom, nullptr);
    control<QComboBox>(custom, "cboPagers")->setCurrentIndex(1);
    auto* message = control<QLineEdit>(custom, "txtMessage");
    message->clear();
    QTest::keyClicks(message, "Fire drill at 3");
    press(custom, "cmdSend");
    tick();
    EXPECT_TRUE(pagerLine.written().contains("CA1001 3 Fire drill at 3\r"))
        << pagerLine.written().data();
    // The failure shows where the log's state is shown, not in a box in front of the desk.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messageTexts().join("\n").toStdString();
    EXPECT_TRUE(engine->callLogState().startsWith("Call log: not written"))
        << engine->callLogState().toStdString();
    EXPECT_EQ(database.scalar("SELECT count(*) FROM CallTransactions").toInt(), 0);

    expectPagingGoesOn();
}

TEST_F(WindowDatabaseFailureTest, ABackupThatCannotBeWrittenSaysSoAndThePagingGoesOn) {
    saveAnswer = QDir(database.folder()).filePath("no such folder/copy.VelmoraBackup");
    window->backup();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Backup failed. Error "))
        << prompt.messages[0].text.toStdString();
    prompt.messages.clear();
    EXPECT_FALSE(QFileInfo::exists(saveAnswer));

    expectPagingGoesOn();
}

} // namespace
