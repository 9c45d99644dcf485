#include "ListUtilities.h"
#include "WindowUtilities.h"

#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A list of three rows with a second column, keyed k1 to k3, and a tree with nested nodes.
class ListUtilitiesTest : public ::testing::Test {
protected:
    ListUtilitiesTest() {
        list.setColumnCount(2);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        const QList<QStringList> rows = {
            {" Anne Smith ", "0130"}, {"Bob", "0200"}, {"anne smith", "0130"}};
        for (int i = 0; i < rows.size(); ++i)
            SetListItemKey(new QTreeWidgetItem(&list, rows[i]), "k" + QString::number(i + 1));
        auto* wing = new QTreeWidgetItem(&tree, {"Rose wing"});
        SetListItemKey(new QTreeWidgetItem(wing, {"Night Staff"}), "G7");
    }
    QStringList selected() const {
        QStringList keys;
        for (const QTreeWidgetItem* item : list.selectedItems())
            keys << ListItemKey(item);
        return keys;
    }

    QTreeWidget list;
    QTreeWidget tree;
};

} // namespace

TEST_F(ListUtilitiesTest, FindsRowsAndNodesByTextAndKey) {
    EXPECT_EQ(FindListItemByText(&list, "ANNE SMITH", 0), 1);
    EXPECT_EQ(FindListItemByText(&list, "0200 ", 1), 2);
    EXPECT_EQ(FindListItemByText(&list, "Carol", 0), 0);

    EXPECT_EQ(FindTreeNodeByText(&tree, "night staff")->text(0), "Night Staff");
    EXPECT_EQ(FindTreeNodeByText(&tree, " night staff"), nullptr);
    EXPECT_EQ(FindListItemByKey(&tree, "G7")->text(0), "Night Staff");
    EXPECT_EQ(FindListItemByKey(&list, "K2"), nullptr);

    EXPECT_EQ(IDFromKey("k12"), 12);
    EXPECT_EQ(IDFromKey("G7"), 7);
    EXPECT_EQ(IDFromKey("k"), 0);
}

TEST_F(ListUtilitiesTest, SelectsByKeyAloneAndBySubItemTextAll) {
    list.topLevelItem(1)->setSelected(true);
    EXPECT_EQ(SelectListItemByKey(&list, "k3"), list.topLevelItem(2));
    EXPECT_EQ(selected(), QStringList{"k3"});
    EXPECT_EQ(list.currentItem(), list.topLevelItem(2));
    EXPECT_EQ(SelectListItemByKey(&list, "k9"), nullptr);
    EXPECT_EQ(selected(), QStringList{"k3"});

    EXPECT_EQ(SelectListItemBySubItemText(&list, 1, "0130"), 2);
    EXPECT_EQ(selected(), (QStringList{"k1", "k3"}));
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
    EXPECT_EQ(SelectListItemBySubItemText(&list, 1, "130"), 0);
    EXPECT_TRUE(selected().isEmpty());
}

TEST(WindowUtilities, FindsOpenWindowsByNameAndKeepsAWindowOnTopInPlace) {
    EXPECT_FALSE(IsFormLoaded("frmSendCustomPage"));
    QWidget window;
    window.setObjectName("frmSendCustomPage");
    window.setGeometry(100, 120, 300, 200);
    EXPECT_TRUE(IsFormLoaded("FRMSENDCUSTOMPAGE"));

    window.show();
    SetWindowOnTop(&window, true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(300, 200));
    SetWindowOnTop(&window, false);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.testAttribute(Qt::WA_ShowWithoutActivating));
}
