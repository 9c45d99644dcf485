#include "ShellFixture.h"
#include "WidgetInput.h"
#include "ctlAlarmBanner.h"
#include "ctlPage.h"

#include "AdministratorMode.h"
#include "DebugLog.h"
#include "RememberedValues.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace {

using MainWindowTest = ShellFixture;

QStringList toolbarKeys(const MDIMain& window) {
    QStringList keys;
    for (QAction* action : window.bottomToolbar()->actions())
        keys << action->objectName();
    return keys;
}

TEST_F(MainWindowTest, TheStoredPasswordInAnotherLetterCaseSwitchesAdministratorModeOn) {
    loadWindow();
    prompt.inputAnswers = {"sECRET"};
    window->toggleAdministratorMode();
    EXPECT_TRUE(AdministratorMode::isOn());
    EXPECT_EQ(window->windowTitle(), "Velmora - Administrator Mode");
    EXPECT_TRUE(window->mnuAdminMode->isChecked());
    EXPECT_TRUE(window->mnuRestore->isVisible());
    EXPECT_TRUE(window->mnuDebugMode->isVisible());
    EXPECT_EQ(prompt.passwordInputs.value(0),
              "Password to activate Admin Mode|Enter the Administrator password for Velmora");

    // Off, then on again: the password is asked again; the debug item stays.
    window->toggleAdministratorMode();
    EXPECT_FALSE(AdministratorMode::isOn());
    EXPECT_EQ(window->windowTitle(), "Velmora");
    EXPECT_FALSE(window->mnuRestore->isVisible());
    EXPECT_TRUE(window->mnuDebugMode->isVisible());
    prompt.inputAnswers = {"wrong"};
    window->toggleAdministratorMode();
    EXPECT_EQ(prompt.passwordInputs.size(), 2);
    EXPECT_FALSE(AdministratorMode::isOn());
    EXPECT_EQ(prompt.messageTexts(), QStringList{"Incorrect password"});

    // A blank answer is no attempt.
    prompt.inputAnswers = {"   "};
    window->toggleAdministratorMode();
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_FALSE(window->mnuAdminMode->isChecked());
}

TEST_F(MainWindowTest, AdministratorModeNeedsTheSettingsRow) {
    database.execute("DELETE FROM Settings");
    loadWindow();
    window->toggleAdministratorMode();
    EXPECT_FALSE(AdministratorMode::isOn());
    EXPECT_TRUE(prompt.inputs.isEmpty());
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"The initial setup of Velmora must be completed before this mode can "
                          "be enabled."});
}

TEST_F(MainWindowTest, DeveloperModeSwitchesAdministratorAndDebugModeOnAtLoad) {
    RememberedValues::setBool("Remember", "IsDeveloperMode", true);
    loadWindow();
    EXPECT_TRUE(AdministratorMode::isOn());
    EXPECT_EQ(window->windowTitle(), "Velmora - Administrator Mode *** Developer Mode ***");
    EXPECT_TRUE(window->mnuResetResiSeed->isVisible());
    EXPECT_EQ(window->mnuResetResiSeed->text(), "reset resi Seed (Developer Mode)");
    ASSERT_NE(window->debugWindow(), nullptr);
    EXPECT_TRUE(window->debugWindow()->isVisible());
    EXPECT_TRUE(prompt.inputs.isEmpty());
    window->toggleDebugMode();
}

TEST_F(MainWindowTest, TheLogoComesFromTheProgramFolderAndTheStatusBarShowsTheClock) {
    loadWindow();
    EXPECT_TRUE(window->picLogo->pixmap().isNull());
    EXPECT_EQ(window->lblDate->text(), "07/12/2026");
    EXPECT_EQ(window->lblTime->text(), "10:00 AM");

    window.reset();
    engine.reset();
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(QDir(database.folder()).filePath("logo.jpg"), "JPG"));
    loadWindow();
    EXPECT_FALSE(window->picLogo->pixmap().isNull());
}

TEST_F(MainWindowTest, EligibleMacrosGetToolbarButtonsInReverseOrderAfterTheFourWindows) {
    database.execute("INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, Macro2) VALUES "
                     "(1, 'Gate', 'G', ''), (1, '', 'X', ''), (0, 'Off', 'O', ''), "
                     "(1, 'Lights', 'L', ''), (1, 'Alarm', 'A', '')");
    loadWindow();
    EXPECT_EQ(toolbarKeys(*window),
              (QStringList{"showResidents", "showCallPoints", "showPagers", "showSendPage",
                           "pagermacro5", "pagermacro4", "pagermacro1"}));
    EXPECT_EQ(window->bottomToolbar()->actions().at(0)->text(), "Residents (F2)");
    EXPECT_EQ(window->bottomToolbar()->actions().at(4)->text(), "Alarm");
    EXPECT_EQ(window->mnuResidents->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(window->mnuSendCustomPage->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(window->lblVersion->text().left(9), "Version: ");

    // A pager-unit macro is queued as a page command; an unknown key does nothing.
    window->toolbarButtonClicked("PagerMacro4");
    window->toolbarButtonClicked("pagermacroX");
    window->toolbarButtonClicked("showNothing");
    EXPECT_EQ(engine->pageFIFO().Count(), 1);
}

TEST_F(MainWindowTest, TilesStackOneBelowTheOtherAndAClickSelectsOnlyOne) {
    loadWindow();
    call("NN0130\r");
    call("NN0131\r");
    window->show();
    ASSERT_EQ(window->activePages().size(), 2u);
    ctlPage* first = window->activePages()[0];
    ctlPage* second = window->activePages()[1];
    QApplication::processEvents();
    EXPECT_LT(first->geometry().bottom(), second->geometry().top());
    EXPECT_EQ(first->lines().value(0), "Respond to :  ");
    EXPECT_EQ(first->lines().value(1), "No Active Pager Groups");
    EXPECT_TRUE(first->lines().value(3).startsWith("Call length 0:0"));

    WidgetInput::click(second);
    EXPECT_TRUE(engine->tiles().Item(1).Selected());
    EXPECT_EQ(second->backColor(), QColor(192, 192, 255));
    WidgetInput::click(first);
    EXPECT_FALSE(engine->tiles().Item(1).Selected());
    EXPECT_TRUE(engine->tiles().Item(0).Selected());
    EXPECT_EQ(second->backColor(), ctlPage::infoBackground());

    // A click on the empty panel clears the selection.
    WidgetInput::click(window->activePagesPanel(),
                       QPoint(5, window->activePagesPanel()->height() - 5));
    EXPECT_FALSE(engine->tiles().Item(0).Selected());
}

TEST_F(MainWindowTest, DeleteOrBackspaceOnATileClosesItsCall) {
    loadWindow();
    call("NN0130\r");
    call("NN0131\r");
    window->show();
    WidgetInput::key(window->activePages()[1], Qt::Key_Backspace);
    EXPECT_TRUE(engine->queue().Item(2).Closed());
    EXPECT_FALSE(engine->queue().Item(1).Closed());
    WidgetInput::key(window->activePages()[0], Qt::Key_A);
    EXPECT_FALSE(engine->queue().Item(1).Closed());
    WidgetInput::key(window->activePages()[0], Qt::Key_Delete);
    EXPECT_TRUE(engine->queue().Item(1).Closed());
    tick();
    EXPECT_EQ(window->activePages()[0]->backColor(), QColor(230, 128, 128));
    EXPECT_EQ(window->activePages()[0]->lines().value(3), "Cancelled");
}

TEST_F(MainWindowTest, DeleteClosesTheHighlightedCallAfterTheTilesMovedUp) {
    loadWindow();
    call("NN0130\r");
    call("NN0131\r");
    call("NN0132\r");
    window->show();
    ctlPage* third = window->activePages()[2];
    WidgetInput::click(third);
    call("NC0130\r");
    tick(6);
    tick();
    // Room 0132's call and its highlight have moved up to the second tile; the focus has not.
    ASSERT_EQ(engine->tiles().Item(1).CallPointNumber(), "132");
    EXPECT_TRUE(engine->tiles().Item(1).Selected());
    WidgetInput::key(third, Qt::Key_Delete);
    EXPECT_TRUE(engine->queue().Item(engine->queue().Count()).Closed());
    EXPECT_EQ(engine->queue().Item(engine->queue().Count()).CallPointNumber(), 132);
    EXPECT_FALSE(engine->queue().Item(engine->queue().Count() - 1).Closed());
}

TEST_F(MainWindowTest, DeleteOnTheRedTileOfAClosedCallLeavesTheNewerCallAlone) {
    loadWindow();
    call("NN0130\r");
    window->show();
    call("NC0130\r");
    WidgetInput::click(window->activePages()[0]);
    // The call point calls again before the red tile is refreshed.
    dsdLine.feed("NN0130\r");
    engine->scan();
    WidgetInput::key(window->activePages()[0], Qt::Key_Delete);
    ASSERT_EQ(engine->queue().Count(), 2);
    EXPECT_FALSE(engine->queue().Item(2).Closed());
}

TEST_F(MainWindowTest, DoubleClicksOnTheCaptionShowTheTestButtonsOnlyInAdministratorMode) {
    loadWindow();
    window->show();
    WidgetInput::doubleClick(window->activePagesCaption());
    EXPECT_FALSE(window->Command5->isVisible());
    prompt.inputAnswers = {"secret"};
    window->toggleAdministratorMode();
    WidgetInput::doubleClick(window->activePagesCaption());
    EXPECT_TRUE(window->Command5->isVisible());
    EXPECT_TRUE(window->cmdTest.at(3)->isVisible());
    EXPECT_FALSE(window->cmdClearTransHistory->isVisible());
    WidgetInput::doubleClick(window->activePagesCaption());
    EXPECT_TRUE(window->cmdClearTransHistory->isVisible());

    // The test buttons call as the DSD would; the history button empties the call log.
    window->cmdTest.at(0)->click();
    EXPECT_EQ(engine->queue().Count(), 1);
    EXPECT_GT(database.scalar("SELECT COUNT(*) FROM CallTransactions").toInt(), 0);
    window->cmdClearTransHistory->click();
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM CallTransactions").toInt(), 0);

    // Administrator mode off: none of them is left for an ordinary user.
    window->toggleAdministratorMode();
    for (QPushButton* button : window->cmdTest)
        EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(window->Command5->isVisible());
    EXPECT_FALSE(window->cmdClearTransHistory->isVisible());
}

TEST_F(MainWindowTest, TheTestButtonsFeedFixedAndTypedCallCodes) {
    loadWindow();
    auto button = [this](const char* name) { return window->findChild<QPushButton*>(name); };
    auto queued = [this] {
        QStringList numbers;
        for (int i = 1; i <= engine->queue().Count(); ++i) {
            const clsPagerQueueItem& item = engine->queue().Item(i);
            numbers << QString::number(item.CallPointNumber()) +
                           (item.DatePageClosed().isValid() ? "x" : "");
        }
        return numbers;
    };
    EXPECT_EQ(button("Command1")->text(), "+");
    EXPECT_EQ(button("Command2")->text(), "-");
    button("Command1")->click();
    button("Command3")->click();
    prompt.inputAnswers = {"7", "12345", "abc", "", "7"};
    for (int i = 0; i < 4; ++i)
        button("Command4")->click();
    button("Command2")->click();
    EXPECT_EQ(queued(), (QStringList{"130", "3", "7x", "2345"}));
    EXPECT_TRUE(prompt.inputs.at(0).contains("|Call Point Number|"));
    EXPECT_EQ(database.scalar("SELECT CallCode FROM CallTransactions WHERE CallPointCode = '0003'")
                  .toString(),
              "NN");
}

TEST_F(MainWindowTest, ClosingHidesTheWindowAndTheTrayNoticeComesOnce) {
    loadWindow();
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "Velmora has not be quit, but is still running from the "
                                       "System Tray at the lower-right of your screen");
    window->show();
    window->close();
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_FALSE(RememberedValues::getBool("Remember", "FirstTimeToSystemTray", true));
}

TEST_F(MainWindowTest, WithoutATrayClosingMinimisesInstead) {
    loadWindow(false);
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MainWindowTest, WithoutATrayTheExitCommandIsInTheFileMenu) {
    loadWindow(false);
    ASSERT_NE(window->mnuFileExit, nullptr);
    EXPECT_EQ(window->mnuFileExit->text(), "E&xit Velmora");
    bool ended = false;
    QObject::connect(window.get(), &MDIMain::programEnded, [&ended] { ended = true; });
    window->mnuFileExit->trigger();
    EXPECT_TRUE(ended);
}

TEST_F(MainWindowTest, WithATrayTheFileMenuHasNoExit) {
    loadWindow(true);
    EXPECT_EQ(window->mnuFileExit, nullptr);
}

TEST_F(MainWindowTest, TheStatusBarShowsBothLinesAndALineThatGoesDownStandsOut) {
    loadWindow();
    EXPECT_EQ(window->lblDsdLine->text(), "DSD line: open");
    EXPECT_EQ(window->lblPagerLine->text(), "Pager line: open");
    pagerLine.failOpen = true;
    pagerLine.drop("the device is no longer available");
    EXPECT_EQ(window->lblPagerLine->text(), "Pager line: not connected since 10:00:00");
    EXPECT_TRUE(window->lblPagerLine->styleSheet().contains("background"));
    pagerLine.failOpen = false;
    tick(5);
    EXPECT_EQ(window->lblPagerLine->text(), "Pager line: open");
    EXPECT_TRUE(window->lblPagerLine->styleSheet().isEmpty());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MainWindowTest, APagerUnitMacroShowsThePageSentSignForItsSecond) {
    database.execute("INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, Macro2, "
                     "SendToDeviceCode, CapCode) VALUES (1, 'Gate', 'OPEN', '', 1, '123')");
    loadWindow();
    window->show();
    std::vector<bool> shown;
    QObject::connect(engine.get(), &PagingEngine::pageSentSign, window.get(), [&](bool visible) {
        shown.push_back(window->lblPageSent && window->lblPageSent->isVisible());
        EXPECT_EQ(visible, shown.back());
    });
    window->toolbarButtonClicked("pagermacro1");
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    const QRect sign = window->lblPageSent->geometry();
    EXPECT_GT(sign.left(), window->width() / 2);
    EXPECT_GT(sign.top(), window->height() / 2);
}

TEST_F(MainWindowTest, TrayDoubleClickTogglesAndFollowsTheRememberedState) {
    loadWindow();
    window->show();
    window->trayDoubleClicked();
    EXPECT_FALSE(window->isVisible());
    window->trayDoubleClicked();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(window->isMaximized());

    RememberedValues::setValue("Position Main Form", "WindowState", "2");
    window->trayDoubleClicked();
    window->trayDoubleClicked();
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(MainWindowTest, PlacementIsSavedWhenNormalOrMaximisedAndNotWhenMinimised) {
    loadWindow();
    window->setGeometry(40, 50, 700, 500);
    window->show();
    window->close();
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "Width", ""), "700");
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "WindowState", ""), "0");

    window->showMinimized();
    window->setGeometry(10, 10, 300, 300);
    window->close();
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "Width", ""), "700");

    window->showMaximized();
    window->close();
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "WindowState", ""), "2");
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "Width", ""), "700");

    // The next load applies the remembered size unless maximised.
    RememberedValues::setValue("Position Main Form", "WindowState", "0");
    window.reset();
    loadWindow();
    EXPECT_EQ(window->width(), 700);
}

TEST_F(MainWindowTest, ExitFromTheTrayEndsTheProgramEvenWithActiveCalls) {
    loadWindow();
    call("NN0130\r");
    window->show();
    bool ended = false;
    QObject::connect(window.get(), &MDIMain::programEnded, [&ended] { ended = true; });
    window->mnuExit->trigger();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(engine->isRunning());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(RememberedValues::getBool("Remember", "FirstTimeToSystemTray", true));
}

TEST_F(MainWindowTest, TheDebugWindowShowsLinesAndAClickEmptiesIt) {
    loadWindow();
    window->toggleDebugMode();
    ASSERT_NE(window->debugWindow(), nullptr);
    WriteDebugLine("first line");
    WriteDebugLine("   ");
    EXPECT_TRUE(window->debugWindow()->text().endsWith(" - first line"));
    EXPECT_EQ(window->debugWindow()->text().count('\n'), 0);
    auto* viewport = window->debugWindow()->findChild<QPlainTextEdit*>()->viewport();
    WidgetInput::click(viewport);
    EXPECT_TRUE(window->debugWindow()->text().isEmpty());
    window->toggleDebugMode();
    WriteDebugLine("not shown");
    EXPECT_TRUE(window->debugWindow()->text().isEmpty());
}

} // namespace

namespace {

TEST_F(MainWindowTest, ACallThatReachesNobodyRaisesTheRedBannerUntilAClickAndItsEnd) {
    database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint) "
                     "VALUES ('0130', 'Room 12', 0)");
    loadWindow();
    window->show();
    ctlAlarmBanner* banner = window->alarmBanner;
    EXPECT_FALSE(banner->isVisible());

    call("NN0130\r");
    tick(3);
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), "Room 12 is calling and no pager can be reached: it has no pager "
                              "group - click to acknowledge");
    // Across the window, above the calls.
    EXPECT_LT(banner->geometry().bottom(), window->activePagesCaption()->geometry().top());
    EXPECT_GT(banner->width(), window->width() / 2);

    WidgetInput::click(banner);
    EXPECT_TRUE(engine->alarmBanner().acknowledged);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->text().endsWith("(acknowledged)"));

    call("NC0130\r");
    EXPECT_FALSE(banner->isVisible());
}

} // namespace
