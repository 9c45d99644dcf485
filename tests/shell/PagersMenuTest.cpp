#include "ShellFixture.h"

#include "AdministratorMode.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QToolBar>

namespace {

using PagersMenuTest = ShellFixture;

TEST_F(PagersMenuTest, F4ShowsThePagersWindowAloneAndOnlyOnce) {
    loadWindow();
    ASSERT_TRUE(window->mnuPagers->isEnabled());
    EXPECT_EQ(window->mnuPagers->shortcut(), QKeySequence(Qt::Key_F4));
    window->show();
    window->showQueueView();
    frmQueueView* queueView = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<frmQueueView*>(shown))
            queueView = view;
    ASSERT_NE(queueView, nullptr);
    ASSERT_TRUE(queueView->isVisible());

    window->mnuPagers->trigger();
    frmPagers* pagers = window->pagersWindow();
    ASSERT_NE(pagers, nullptr);
    EXPECT_TRUE(pagers->isVisible());
    EXPECT_EQ(pagers->windowTitle(), "Pagers");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(queueView->isVisible());

    pagers->close();
    window->toolbarButtonClicked("showPagers");
    EXPECT_EQ(window->pagersWindow(), pagers);
    EXPECT_TRUE(pagers->isVisible());
}

TEST_F(PagersMenuTest, TheOpenPagersWindowFollowsAdministratorMode) {
    loadWindow();
    window->mnuPagers->trigger();
    auto* addGroup = window->pagersWindow()->findChild<QPushButton*>("cmdAddGroup");
    ASSERT_NE(addGroup, nullptr);
    EXPECT_FALSE(addGroup->isEnabled());
    prompt.inputAnswers = {"Secret"};
    window->toggleAdministratorMode();
    ASSERT_TRUE(AdministratorMode::isOn());
    EXPECT_TRUE(addGroup->isEnabled());
    window->toggleAdministratorMode();
    EXPECT_FALSE(addGroup->isEnabled());
}

} // namespace
