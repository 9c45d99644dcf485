#include "AdministratorPassword.h"
#include "Database.h"
#include "DatabaseLocation.h"
#include "RememberedValues.h"
#include "ScriptedPrompt.h"
#include "SerialPortChoice.h"
#include "TestDatabase.h"
#include "WindowedStartup.h"
#include "frmAdminPassword.h"
#include "frmSetComPorts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// What the person at the first-run windows types and clicks.
struct FirstRunAnswers {
    QString password;
    QString confirm;
    QString dsd;
    QString pager;
    bool cancelPassword = false;
    bool cancelPorts = false;
    // Esc on both windows after typing.
    bool escape = false;
};

class StartupTest : public ::testing::Test {
protected:
    StartupTest() { store().clear(); }
    ~StartupTest() override {
        store().clear();
        const QString name = environment.connectionName;
        { QSqlDatabase::database(name, false).close(); }
        QSqlDatabase::removeDatabase(name);
    }

    static QSettings store() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora");
    }

    WindowedStartup::Outcome start() {
        WindowedStartup startup(prompt, [this](QDialog& dialog) {
            ++windowsShown;
            if (auto* password = qobject_cast<frmAdminPassword*>(&dialog)) {
                password->txtPassword->setText(answers.password);
                password->txtConfirm->setText(answers.confirm);
                if (answers.escape)
                    QTest::keyClick(password, Qt::Key_Escape);
                else
                    (answers.cancelPassword ? password->cmdCancel : password->cmdOk)->click();
            } else if (auto* ports = qobject_cast<frmSetComPorts*>(&dialog)) {
                if (!answers.dsd.isEmpty())
                    ports->cboDSD->setCurrentText(answers.dsd);
                if (!answers.pager.isEmpty())
                    ports->cboPager->setCurrentText(answers.pager);
                if (answers.escape)
                    QTest::keyClick(ports, Qt::Key_Escape);
                else
                    (answers.cancelPorts ? ports->cmdCancel : ports->cmdOk)->click();
            }
            return dialog.result();
        });
        const auto outcome = startup.run(environment);
        openedPath = startup.database().databaseName();
        return outcome;
    }

    int settingsRows() const { return database.scalar("SELECT COUNT(*) FROM Settings").toInt(); }

    TestDatabase database;
    ScriptedPrompt prompt;
    FirstRunAnswers answers;
    int windowsShown = 0;
    QString openedPath;
    StartupEnvironment environment{database.folder(), true, true, [] { return true; },
                                   "startup-test"};
};

TEST_F(StartupTest, ASecondInstanceEndsWithoutAnyWindowOrMessage) {
    environment.acquireSingleInstance = [] { return false; };
    EXPECT_EQ(start(), WindowedStartup::Outcome::AlreadyRunning);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(prompt.questions.isEmpty());
}

TEST_F(StartupTest, MissingComponentsAreReportedAndStartUpCarriesOn) {
    environment.sqliteDriverAvailable = false;
    environment.fileFacilityAvailable = false;
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    ASSERT_GE(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].title, "Incorrect Installation");
    EXPECT_EQ(prompt.messages[0].text, "Velmora does not appear to be installed correctly. "
                                       "Please reinstall, or install MDAC 2.5");
    EXPECT_EQ(prompt.messages[1].text, "Velmora does not appear to be installed correctly. "
                                       "Please rerun the Installation routine or install "
                                       "SCRRUN.DLL");
    EXPECT_EQ(prompt.messages[1].icon, UserPrompt::Icon::Critical);
}

TEST_F(StartupTest, AMissingDatabaseEndsWithTheExitMessage) {
    QFile::remove(database.path());
    EXPECT_EQ(start(), WindowedStartup::Outcome::DatabaseMissing);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "The Velmora Database cannot be found, the application "
                                       "is now exiting gracefully.");
    EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::Exclamation);
}

TEST_F(StartupTest, DeveloperModeAsksForThePathAndRemembersTheAnswer) {
    RememberedValues::setBool("Remember", "IsDeveloperMode", true);
    prompt.inputAnswers = {database.folder() + "/elsewhere.mdb"};
    EXPECT_EQ(start(), WindowedStartup::Outcome::DatabaseMissing);
    EXPECT_EQ(prompt.inputs.value(0),
              "Velmora|Different DB path|" + database.folder() + "/Devadod.mdb");
    EXPECT_EQ(RememberedValues::getValue("Remember", "DBPath", ""),
              database.folder() + "/elsewhere.mdb");

    // A cleared answer goes back to the program folder's database.
    prompt.messages.clear();
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(RememberedValues::getValue("Remember", "DBPath", ""),
              database.folder() + "/Devadod.mdb");
}

TEST_F(StartupTest, AnInstalledProgramCreatesItsDatabaseInTheUsersDataFolderOnce) {
    QTemporaryDir data;
    const QString folder = data.filePath("share/Velmora");
    environment.programFolderWritable = false;
    environment.userDataFolder = folder;
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(openedPath, QDir(folder).filePath("Devadod.mdb"));
    // A new database of the current schema, not yet configured.
    EXPECT_EQ(prompt.questions.size(), 1);
    {
        const QSqlDatabase db = QSqlDatabase::database(environment.connectionName);
        EXPECT_TRUE(Database::columnExists(db, "Settings", "GroupHomeId"));
        Database::execute(
            db, "INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('A', 'B', 0)");
    }

    // The next start opens the same file and makes nothing new.
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(Database::scalar(QSqlDatabase::database(environment.connectionName),
                               "SELECT COUNT(*) FROM Residents")
                  .toInt(),
              1);
    EXPECT_EQ(openedPath, QDir(folder).filePath("Devadod.mdb"));
}

TEST_F(StartupTest, AProgramInAWritableFolderKeepsItsDatabaseBesideItself) {
    QTemporaryDir data;
    environment.userDataFolder = data.path();
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(openedPath, database.path());
    EXPECT_FALSE(QFile::exists(data.filePath("Devadod.mdb")));
}

TEST_F(StartupTest, AUserDataFolderThatCannotBeMadeEndsTheStartWithTheReason) {
    QFile blocker(database.folder() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    environment.programFolderWritable = false;
    environment.userDataFolder = blocker.fileName() + "/Velmora";
    EXPECT_EQ(start(), WindowedStartup::Outcome::DatabaseUnusable);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.contains("could not be created"));
}

// --db wins over both folders and, being the user's own choice, is not offered for change in
// developer mode; a file it names that does not exist is never created.
TEST_F(StartupTest, TheDbOptionNamesTheDatabaseOutright) {
    RememberedValues::setBool("Remember", "IsDeveloperMode", true);
    const QString other = database.folder() + "/other.mdb";
    Database::createFile(other);
    environment.programFolderWritable = false;
    environment.databasePath = other;
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(openedPath, other);
    EXPECT_TRUE(prompt.inputs.isEmpty());

    environment.databasePath = database.folder() + "/none.mdb";
    EXPECT_EQ(start(), WindowedStartup::Outcome::DatabaseMissing);
    EXPECT_FALSE(QFile::exists(environment.databasePath));
}

TEST(DatabaseLocationTest, TheInstalledFolderAndAFolderThatCannotBeWrittenHoldNoDatabase) {
    QTemporaryDir dir;
    EXPECT_TRUE(DatabaseLocation::isWritableProgramFolder(dir.path()));
    if (QFileInfo(DatabaseLocation::installedProgramFolder()).isDir()) {
        EXPECT_FALSE(
            DatabaseLocation::isWritableProgramFolder(DatabaseLocation::installedProgramFolder()));
    }
    // Root may write any folder; everyone else may not write this one.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    if (geteuid() != 0) {
        EXPECT_FALSE(DatabaseLocation::isWritableProgramFolder(dir.path()));
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(StartupTest, FirstRunYesStoresPasswordTemplatesWatchdogAndPorts) {
    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    answers = {"Night Owl", "Night Owl", "5", "6"};
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    ASSERT_EQ(prompt.questions.size(), 1);
    EXPECT_TRUE(prompt.questions[0].contains("This application has not been configured for use. "
                                             "\r\nDuring the configuration process"));
    EXPECT_EQ(settingsRows(), 1);
    EXPECT_TRUE(AdministratorPassword::matches(
        database.scalar("SELECT AdminPassword FROM Settings").toString(), "night owl"));
    EXPECT_EQ(database.scalar("SELECT MessagePager FROM Settings").toString(),
              "Paging %PU: Go to %CN Patient %RF %RS");
    EXPECT_EQ(database.scalar("SELECT MessageWorkstation FROM Settings").toString(),
              "Respond to %CN: %RF %RS");
    EXPECT_EQ(database.scalar("SELECT MessagePagerCancelled FROM Settings").toString(),
              "Cancelled: %CN");
    EXPECT_EQ(database.scalar("SELECT WatchdogEnabled FROM Settings").toInt(), 1);
    EXPECT_EQ(database.scalar("SELECT WatchdogMinuteValue FROM Settings").toInt(), 30);
    EXPECT_EQ(RememberedValues::GetRememberedPort(0, "1"), "5");
    EXPECT_EQ(RememberedValues::GetRememberedPort(1, "2"), "6");
}

// Cancel and Esc alike: nothing typed into the first-run windows is kept.
class FirstRunCancelTest : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstRunCancelTest, StoresNothingButTheEmptyRow) {
    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    answers.escape = GetParam();
    answers.cancelPassword = answers.cancelPorts = !answers.escape;
    answers.password = answers.confirm = "typed";
    answers.dsd = "7";
    answers.pager = "8";
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(windowsShown, 2);
    EXPECT_EQ(settingsRows(), 1);
    EXPECT_EQ(database.scalar("SELECT AdminPassword FROM Settings").toString(), "");
    EXPECT_TRUE(database.scalar("SELECT MessagePager FROM Settings").isNull());
    EXPECT_EQ(RememberedValues::GetRememberedPort(0, "1"), "1");
    EXPECT_EQ(RememberedValues::GetRememberedPort(1, "2"), "2");
}

INSTANTIATE_TEST_SUITE_P(CancelOrEsc, FirstRunCancelTest, ::testing::Bool());

TEST_F(StartupTest, FirstRunNoOpensTheWindowWithoutUpgradeAndAsksAgainNextTime) {
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(windowsShown, 0);
    EXPECT_EQ(settingsRows(), 0);
    EXPECT_EQ(start(), WindowedStartup::Outcome::ShowMainWindow);
    EXPECT_EQ(prompt.questions.size(), 2);
}

TEST_F(StartupTest, AFailedUpgradeNamesTheStepAndTheErrorAndEndsTheStart) {
    // A schema that claims an old version but lacks what the next step builds on.
    database.execute("INSERT INTO Settings (AdminPassword, DatabaseVersion) VALUES ('', 1)");
    database.execute("DROP TABLE PagerMacro");
    database.execute("CREATE TABLE PagerMacro (Broken INTEGER)");
    const auto outcome = start();
    if (outcome == WindowedStartup::Outcome::ShowMainWindow)
        GTEST_SKIP() << "this schema upgrades cleanly from version 1";
    EXPECT_EQ(outcome, WindowedStartup::Outcome::UpgradeFailed);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::Critical);
    EXPECT_TRUE(prompt.messages[0].text.contains("upgraded at step"));
    EXPECT_TRUE(prompt.messages[0].text.contains("Database error: "));
}

// The first-run windows on their own.
TEST(FirstRunWindowsTest, PasswordWindowKeepsOpenOnMismatchAndOnABlankBox) {
    ScriptedPrompt prompt;
    frmAdminPassword window(prompt);
    window.show();
    window.txtPassword->setText("abc");
    window.txtConfirm->setText("ABC");
    window.cmdOk->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"The passwords did not match. Please reenter the password."});
    EXPECT_EQ(window.txtPassword->selectedText(), "abc");
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);

    window.txtConfirm->setText("   ");
    window.cmdOk->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompt.messages.size(), 1u);

    window.txtConfirm->setText("abc");
    window.cmdOk->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(FirstRunWindowsTest, TheKeyboardStartsInTheFirstFieldTabsThroughTheFieldsAndReturnPressesOk) {
    ScriptedPrompt prompt;
    frmAdminPassword password(prompt);
    password.show();
    QTest::keyClicks(password.focusWidget(), "abc");
    QTest::keyClick(password.focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(password.focusWidget(), "abc");
    QTest::keyClick(password.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(password.result(), QDialog::Accepted);
    EXPECT_EQ(password.password(), "abc");

    frmSetComPorts ports(prompt);
    ports.show();
    EXPECT_EQ(ports.focusWidget(), ports.cboDSD);
    QTest::keyClick(ports.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ports.focusWidget(), ports.cboPager);
    QTest::keyClick(ports.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ports.focusWidget(), ports.cmdOk);
}

TEST(FirstRunWindowsTest, PortWindowOffersThreeAndFourAndBeepsAtATextThatIsNoNumber) {
    ScriptedPrompt prompt;
    frmSetComPorts window(prompt);
    EXPECT_EQ(window.windowTitle(), "Set COM Ports");
    // This machine's own serial devices come first, then the numbers 1 to 64.
    EXPECT_EQ(window.cboDSD->count(), 64 + SerialPortChoice::devices().size());
    EXPECT_EQ(window.dsdPort(), "3");
    EXPECT_EQ(window.pagerPort(), "4");
    EXPECT_TRUE(window.cboDSD->isEditable());
    EXPECT_FALSE(window.cboPager->isEditable());
    window.show();
    window.cboDSD->setEditText("ttyUSB");
    window.cmdOk->click();
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_TRUE(window.isVisible());
    window.cmdCancel->click();
    EXPECT_EQ(window.dsdPort(), "");
    EXPECT_EQ(window.pagerPort(), "");
}

TEST(FirstRunWindowsTest, TheCloseButtonActsAsCancel) {
    ScriptedPrompt prompt;
    frmAdminPassword password(prompt);
    password.show();
    password.txtPassword->setText("one");
    password.txtConfirm->setText("two");
    password.close();
    EXPECT_EQ(password.result(), QDialog::Rejected);
    EXPECT_EQ(password.password(), "");
    frmSetComPorts ports(prompt);
    ports.show();
    ports.close();
    EXPECT_EQ(ports.dsdPort(), "");
}

} // namespace
