#include "CallPointsFixture.h"
#include "ReportPreview.h"

#include <QAction>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using ListTest = CallPointsFixture;

TEST_F(ListTest, OutsideAdministratorModeNothingCanBeRenamedAddedOrRemoved) {
    addCallPoint("0001", "Hall");
    AdministratorMode::set(false);
    openWindow();
    EXPECT_TRUE(lvItems()->isColumnHidden(1));
    for (const char* name : {"cmdAdd", "cmdRemove", "cmdExport", "cmdImport"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(lvItems()->editTriggers(), QAbstractItemView::NoEditTriggers);

    QTreeWidgetItem* row = lvItems()->topLevelItem(0);
    row->setText(0, "Renamed");
    QTest::keyClick(lvItems(), Qt::Key_Delete);
    EXPECT_EQ(row->text(0), "Hall");
    EXPECT_EQ(stored(), QStringList{"0001 Hall"});
    EXPECT_EQ(mainWindow.reloads, 0);
    EXPECT_TRUE(prompt.questions.isEmpty());

    // The main window switches the mode on while the window is open.
    AdministratorMode::set(true);
    window->doSecurityStuff();
    EXPECT_FALSE(lvItems()->isColumnHidden(1));
    EXPECT_GT(lvItems()->columnWidth(1), 0);
    row->setText(0, "Front Hall");
    EXPECT_EQ(stored(), QStringList{"0001 Front Hall"});
    EXPECT_EQ(mainWindow.reloads, 1);

    // A blank name is refused with a message.
    row->setText(0, "  ");
    EXPECT_EQ(row->text(0), "Front Hall");
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(ListTest, RemovingAsksAndSelectsTheRowThatTakesItsPlace) {
    addCallPoint("0001", "Hall");
    addCallPoint("0002", "Kitchen");
    addCallPoint("0003", "Lounge");
    openWindow();
    lvItems()->setCurrentItem(lvItems()->topLevelItem(1));
    QTest::keyClick(lvItems(), Qt::Key_Delete);
    EXPECT_EQ(prompt.questions,
              QStringList{"Remove Call Point?|Do you wish to Remove Call Point 'Kitchen' ?"});
    EXPECT_EQ(stored().size(), 3);

    prompt.yesNoAnswers = {UserPrompt::Answer::Yes, UserPrompt::Answer::Yes};
    QTest::keyClick(lvItems(), Qt::Key_Delete);
    EXPECT_EQ(stored(), QStringList({"0001 Hall", "0003 Lounge"}));
    EXPECT_EQ(lvItems()->currentItem()->text(0), "Lounge");
    EXPECT_EQ(mainWindow.reloads, 1);
    // The last row gives way to the one before it.
    QTest::mouseClick(child<QPushButton>("cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(lvItems()->currentItem()->text(0), "Hall");
    EXPECT_TRUE(lvItems()->currentItem()->isSelected());
}

TEST_F(ListTest, TheSearchWaitsForTheTypingAndMatchesANumberOrPartOfAName) {
    addCallPoint("0012", "Bathroom 12");
    addCallPoint("0013", "Lounge");
    addCallPoint("0112", "Main Bathroom");
    openWindow();
    auto* txtSearch = child<QLineEdit>("txtSearch");
    auto* timSearch = child<QTimer>("timSearch");
    EXPECT_EQ(timSearch->interval(), 500);

    QTest::keyClicks(txtSearch, "BATH");
    EXPECT_TRUE(timSearch->isActive());
    EXPECT_EQ(lvItems()->topLevelItemCount(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lvItems()->topLevelItemCount() == 2; }, 2000));
    EXPECT_EQ(rowTexts(lvItems()), QStringList({"Bathroom 12", "Main Bathroom"}));

    txtSearch->setText("0013");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lvItems()->topLevelItemCount() == 1; }, 2000));
    EXPECT_EQ(rowTexts(lvItems()), QStringList{"Lounge"});

    // A right click selects the row under the pointer.
    txtSearch->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lvItems()->topLevelItemCount() == 3; }, 2000));
    const QRect third = lvItems()->visualItemRect(lvItems()->topLevelItem(2));
    QTest::mouseClick(lvItems()->viewport(), Qt::RightButton, {}, third.center());
    EXPECT_EQ(lvItems()->selectedItems().value(0)->text(0), "Main Bathroom");
}

TEST_F(ListTest, TheTwoReportEntriesEachShowTheCallPointList) {
    addCallPoint("0001", "Hall");
    openWindow();
    child<QAction>("mnuReportList")->trigger();
    child<QAction>("mnuReportWithoutPagerGroup")->trigger();
    EXPECT_EQ(window->findChildren<ReportPreview*>().size(), 2);
}

} // namespace
