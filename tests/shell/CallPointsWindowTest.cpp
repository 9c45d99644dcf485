#include "ShellFixture.h"

#include "AdministratorMode.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace {

using CallPointsWindowTest = ShellFixture;

TEST_F(CallPointsWindowTest, F3AndItsButtonShowTheWindowAloneAndTheModeFollowsTheMainWindow) {
    loadWindow();
    window->show();
    window->toggleDebugMode();
    ASSERT_TRUE(window->debugWindow()->isVisible());
    EXPECT_EQ(window->mnuCallPoints->shortcut(), QKeySequence(Qt::Key_F3));
    ASSERT_TRUE(window->mnuCallPoints->isEnabled());

    window->mnuCallPoints->trigger();
    frmCallPoints* callPoints = window->callPointsWindow();
    ASSERT_NE(callPoints, nullptr);
    EXPECT_TRUE(callPoints->isVisible());
    EXPECT_EQ(callPoints->windowTitle(), "Call Point Configuration");
    EXPECT_FALSE(window->debugWindow()->isVisible());
    EXPECT_TRUE(window->isVisible());

    // The toolbar button shows the same window again.
    callPoints->close();
    QAction* button = nullptr;
    for (QAction* action : window->bottomToolbar()->actions())
        if (action->objectName() == "showCallPoints")
            button = action;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    window->toolbarButtonClicked("showCallPoints");
    EXPECT_EQ(window->callPointsWindow(), callPoints);
    EXPECT_TRUE(callPoints->isVisible());

    auto* cmdAdd = callPoints->findChild<QPushButton*>("cmdAdd");
    auto* list = callPoints->findChild<QTreeWidget*>("lvItems");
    EXPECT_FALSE(cmdAdd->isEnabled());
    EXPECT_TRUE(list->isColumnHidden(1));
    prompt.inputAnswers = {"Secret"};
    window->toggleAdministratorMode();
    ASSERT_TRUE(AdministratorMode::isOn());
    EXPECT_TRUE(cmdAdd->isEnabled());
    EXPECT_FALSE(list->isColumnHidden(1));
}

TEST_F(CallPointsWindowTest, ACallPointAddedInTheWindowIsPagedAtTheNextCall) {
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES ('Day', 60, 3, 1, 0)");
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (1, 'Sam', '7654321', 1, 1)");
    loadWindow();
    AdministratorMode::set(true);
    window->showCallPoints();
    frmCallPoints* callPoints = window->callPointsWindow();
    prompt.inputAnswers = {"130"};
    callPoints->addCallPoints(false);
    auto* list = callPoints->findChild<QTreeWidget*>("lvItems");
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Garden Room");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    callPoints->findChild<QTreeWidget*>("lvGroups")->topLevelItem(0)->setCheckState(0, Qt::Checked);

    pagerLine.writes.clear();
    call("NN0130\r");
    tick();
    EXPECT_TRUE(pagerLine.written().contains("Paging Sam: Go to Garden Room"))
        << pagerLine.written().toStdString();
}

} // namespace
