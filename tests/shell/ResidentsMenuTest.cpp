#include "ShellFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

using ResidentsMenuTest = ShellFixture;

} // namespace

TEST_F(ResidentsMenuTest, F2OpensTheWindowOnceAndASaveReachesTheNextPage) {
    database.execute("UPDATE Settings SET MessagePager = 'Paging %PU: %CN for %RF %RS'");
    database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Anne', "
                     "'Smith', 0)");
    database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                     "CurrentResident) VALUES ('0130', 'Room 1', 1, 1)");
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES ('Day', 600, 3, 1, 0)");
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (1, 'Nurse', '100', 1, 1)");
    database.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 1)");
    loadWindow();

    EXPECT_TRUE(window->mnuResidents->isEnabled());
    EXPECT_EQ(window->mnuResidents->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_TRUE(window->bottomToolbar()->findChild<QAction*>("showResidents")->isEnabled());
    window->mnuResidents->trigger();
    frmResidents* residents = window->residentsWindow();
    ASSERT_NE(residents, nullptr);
    EXPECT_TRUE(residents->isVisible());
    EXPECT_EQ(residents->windowTitle(), "Residents");
    window->mnuResidents->trigger();
    EXPECT_EQ(window->residentsWindow(), residents);

    auto* firstname = residents->findChild<QLineEdit*>("txtFirstname");
    firstname->selectAll();
    QTest::keyClicks(firstname, "Annie");
    QTest::mouseClick(residents->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);

    call("NN0130\r");
    tick();
    EXPECT_TRUE(pagerLine.written().contains("for Annie Smith")) << pagerLine.written().data();
}
