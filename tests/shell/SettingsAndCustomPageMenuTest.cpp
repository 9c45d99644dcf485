#include "ShellFixture.h"

#include "AdministratorMode.h"
#include "DebugLog.h"
#include "PagerMacroEditor.h"
#include "WindowedStartup.h"
#include "frmAdminPassword.h"
#include "frmSendCustomPage.h"
#include "frmSetComPorts.h"
#include "frmSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

class SettingsAndCustomPageMenuTest : public ShellFixture {
protected:
    void administratorModeOn() {
        prompt.inputAnswers = {"Secret"};
        window->toggleAdministratorMode();
        ASSERT_TRUE(AdministratorMode::isOn());
    }

    // Opens the settings window from the menu and works in it while it runs modally.
    void inSettings(const std::function<void(frmSettings&)>& work) {
        bool worked = false;
        QTimer::singleShot(0, [&] {
            auto* settings = qobject_cast<frmSettings*>(QApplication::activeModalWidget());
            ASSERT_NE(settings, nullptr);
            work(*settings);
            worked = true;
            if (settings->isVisible())
                settings->findChild<QPushButton*>("cmdCancel")->click();
        });
        window->mnuSettings->trigger();
        EXPECT_TRUE(worked);
    }

    frmSendCustomPage* customPageWindow() const {
        return window->findChild<frmSendCustomPage*>("frmSendCustomPage");
    }
};

TEST_F(SettingsAndCustomPageMenuTest, AMacroEditedInTheSettingsFiresWithItsNewTextFromTheToolbar) {
    database.execute("INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, Macro2, "
                     "CapCode, SendToDeviceCode, MacroCallPointTrigger1, ActivateTrigger1On, "
                     "ActivateTrigger2On) VALUES (1, 'Gate', 'OPEN', '', '123', 1, 0, 0, 0)");
    const QString key = "pagermacro" + database.scalar("SELECT Id FROM PagerMacro").toString();
    loadWindow();
    EXPECT_FALSE(window->mnuSettings->isEnabled());
    administratorModeOn();
    ASSERT_TRUE(window->mnuSettings->isEnabled());

    inSettings([](frmSettings& settings) {
        settings.macroEditor(0)->setMacroText1("OPEN WIDE");
        settings.findChild<QPushButton*>("cmdOk")->click();
    });
    window->toolbarButtonClicked(key);
    tick();
    EXPECT_EQ(pagerLine.written(), "CA123 3 OPEN WIDE\r");
}

TEST_F(SettingsAndCustomPageMenuTest, AfterAFactoryResetAndARestartTheSettingsAreTheFirstRunOnes) {
    loadWindow();
    administratorModeOn();
    window->toggleDebugMode();
    QSignalSpy ended(window.get(), &MDIMain::programEnded);
    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    inSettings([](frmSettings& settings) { settings.findChild<QPushButton*>("cmdNuke")->click(); });
    DebugLog::setDebugMode(false);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Settings").toInt(), 0);
    window.reset();
    engine.reset();

    // The next start runs the first-run set-up.
    WindowedStartup startup(prompt, [](QDialog& dialog) {
        if (auto* password = qobject_cast<frmAdminPassword*>(&dialog)) {
            password->txtPassword->setText("Night Owl");
            password->txtConfirm->setText("Night Owl");
            password->cmdOk->click();
        } else if (auto* ports = qobject_cast<frmSetComPorts*>(&dialog)) {
            ports->cmdOk->click();
        }
        return dialog.result();
    });
    ASSERT_EQ(startup.run({database.folder(), true, true, [] { return true; }, "restart-test"}),
              WindowedStartup::Outcome::ShowMainWindow);
    {
        struct NoReload : MainWindowLink {
            void reloadCallPointsAndResidents() override {}
            void reloadSettings() override {}
            void reloadMacros() override {}
        } link;
        frmSettings settings({startup.database(), prompt, link, "Velmora", "1.0.0", [] {}});
        EXPECT_EQ(settings.findChild<QLineEdit*>("txtMessageWorkstation")->text(),
                  "Respond to %CN: %RF %RS");
        EXPECT_EQ(settings.findChild<QLineEdit*>("txtMessagePager")->text(),
                  "Paging %PU: Go to %CN Patient %RF %RS");
        EXPECT_EQ(settings.findChild<QLineEdit*>("txtMessagePagerCancelled")->text(),
                  "Cancelled: %CN");
        EXPECT_TRUE(settings.findChild<QCheckBox*>("chkWatchdogEnabled")->isChecked());
        EXPECT_EQ(settings.findChild<QLineEdit*>("txtWatchdogTimeoutValue")->text(), "30");
    }
    QSqlDatabase::database("restart-test", false).close();
    QSqlDatabase::removeDatabase("restart-test");
}

TEST_F(SettingsAndCustomPageMenuTest, ResetTextsThenCloseAndTheNextCallPagesTheResetText) {
    database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                     "CurrentResident) VALUES ('0130', 'Room 12', 0, 0)");
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES ('Day', 60, 1, 1, 0)");
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (12, 'Anna', '1200', 1, 1)");
    database.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 1)");
    loadWindow();
    administratorModeOn();
    inSettings([](frmSettings& settings) {
        settings.findChild<QPushButton*>("cmdResetMessage")->click();
        // The close box, neither OK nor Save.
        settings.close();
    });
    call("NN0130\r");
    EXPECT_TRUE(pagerLine.written().contains("CA1200 3 Paging Anna: Go to Room 12 Patient"))
        << pagerLine.written().toStdString();
}

TEST_F(SettingsAndCustomPageMenuTest, SendPageOpensTheCustomPageWindowAboveTheOthers) {
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES ('Day', 60, 1, 1, 0)");
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (12, 'Anna', '1200', last_insert_rowid(), 1)");
    loadWindow();
    EXPECT_EQ(window->mnuSendCustomPage->shortcut(), QKeySequence(Qt::Key_F5));
    window->toolbarButtonClicked("showSendPage");
    frmSendCustomPage* custom = customPageWindow();
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->isVisible());
    EXPECT_TRUE(custom->windowFlags() & Qt::WindowStaysOnTopHint);

    // The numbers go on across openings of the window.
    for (const char* text : {"Tea is ready", "Tea is over"}) {
        window->mnuSendCustomPage->trigger();
        custom->findChild<QComboBox*>("cboPagers")->setCurrentIndex(1);
        custom->findChild<QLineEdit*>("txtMessage")->setText(text);
        custom->findChild<QPushButton*>("cmdSend")->click();
    }
    ASSERT_EQ(engine->queue().Count(), 2);
    // F5 on the open window keeps what is being typed.
    window->mnuSendCustomPage->trigger();
    custom->findChild<QLineEdit*>("txtMessage")->setText("Lunch in the gar");
    window->mnuSendCustomPage->trigger();
    EXPECT_EQ(custom->findChild<QLineEdit*>("txtMessage")->text(), "Lunch in the gar");
    EXPECT_TRUE(custom->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(engine->queue().Item(1).CallPointNumber(), -1);
    EXPECT_EQ(engine->queue().Item(2).CallPointNumber(), -2);
    EXPECT_EQ(customPageWindow(), custom);
}

} // namespace
