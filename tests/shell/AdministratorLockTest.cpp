// Who is paged is changed only in administrator mode: outside it a click, Space or Ctrl+A with
// a click changes no group link and switches no pager or group off.
#include "AdministratorMode.h"
#include "ShellFixture.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

namespace {

class AdministratorLockTest : public ShellFixture {
protected:
    AdministratorLockTest() {
        addTwoRoomsPagingAnna();
        loadWindow();
    }
    ~AdministratorLockTest() override { AdministratorMode::set(false); }

    void administratorModeOn() {
        prompt.inputAnswers = {"Secret"};
        window->toggleAdministratorMode();
        ASSERT_TRUE(AdministratorMode::isOn());
    }

    // A click where a person ticks the row's box.
    static void clickBox(QTreeWidget* tree, QTreeWidgetItem* item) {
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = item->checkState(0);
        const QRect box =
            tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }
    static void pressSpace(QTreeWidget* tree, QTreeWidgetItem* item) {
        tree->setCurrentItem(item);
        QTest::keyClick(tree, Qt::Key_Space);
    }

    QString links() const {
        return database
            .scalar("SELECT group_concat(CallPointId || '-' || PagerGroupId) FROM (SELECT * FROM "
                    "CallPointsPagerGroups ORDER BY CallPointId)")
            .toString();
    }
    QString enabled() const {
        return database
            .scalar("SELECT (SELECT Enabled FROM PagerGroup) || (SELECT Enabled FROM Pagers)")
            .toString();
    }
};

TEST_F(AdministratorLockTest, OnlyAnAdministratorTicksTheGroupsOfCallPoints) {
    window->showCallPoints();
    frmCallPoints* callPoints = window->callPointsWindow();
    ASSERT_NE(callPoints, nullptr);
    auto* list = callPoints->findChild<QTreeWidget*>("lvItems");
    auto* groups = callPoints->findChild<QTreeWidget*>("lvGroups");
    QTreeWidgetItem* group = groups->topLevelItem(0);

    // Every call point chosen, then the group's box: one of them is linked.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(list->selectedItems().size(), 2);
    ASSERT_EQ(group->checkState(0), Qt::PartiallyChecked);
    clickBox(groups, group);
    pressSpace(groups, group);
    EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(links(), "1-1");

    administratorModeOn();
    list->selectAll();
    clickBox(groups, group);
    EXPECT_EQ(group->checkState(0), Qt::Checked);
    EXPECT_EQ(links(), "1-1,2-1");
    pressSpace(groups, group);
    EXPECT_EQ(group->checkState(0), Qt::Unchecked);
    EXPECT_EQ(links(), "");
}

TEST_F(AdministratorLockTest, OnlyAnAdministratorSwitchesPagersAndGroupsOnAndOff) {
    window->showPagers();
    frmPagers* pagers = window->pagersWindow();
    ASSERT_NE(pagers, nullptr);
    auto* tree = pagers->findChild<QTreeWidget*>("tvwItems");
    QTreeWidgetItem* group = tree->topLevelItem(0);
    QTreeWidgetItem* pager = group->child(0);

    clickBox(tree, group);
    clickBox(tree, pager);
    pressSpace(tree, group);
    pressSpace(tree, pager);
    QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(group->checkState(0), Qt::Checked);
    EXPECT_EQ(pager->checkState(0), Qt::Checked);
    EXPECT_EQ(enabled(), "11");

    administratorModeOn();
    clickBox(tree, group);
    EXPECT_EQ(group->checkState(0), Qt::Unchecked);
    EXPECT_EQ(enabled(), "01");
    pressSpace(tree, pager);
    EXPECT_EQ(pager->checkState(0), Qt::Unchecked);
    EXPECT_EQ(enabled(), "00");
}

} // namespace
