#include "CallPointsFixture.h"

#include "DefaultTimeText.h"
#include "RememberedValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

using GroupsAndResidentsTest = CallPointsFixture;

TEST_F(GroupsAndResidentsTest, AGroupOfPartOfTheSelectionIsTickedInGreyAndTickingItLinksAll) {
    const qint32 first = addCallPoint("0001", "Room 1");
    const qint32 second = addCallPoint("0002", "Room 2");
    addCallPoint("0003", "Room 3");
    const qint32 groupA = addGroup("A");
    const qint32 groupB = addGroup("B");
    addGroup("C");
    link(first, groupA);
    link(second, groupA);
    database.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                     "SELECT ID, ? FROM CallPoints",
                     {groupB});
    openWindow();
    QTreeWidget* groups = lvGroups();
    QTreeWidgetItem* rowA = groups->topLevelItem(0);
    QTreeWidgetItem* rowB = groups->topLevelItem(1);
    QTreeWidgetItem* rowC = groups->topLevelItem(2);
    // The first row is shown at opening.
    EXPECT_EQ(rowA->checkState(0), Qt::Checked);

    QTest::keyClick(lvItems(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(lvItems()->selectedItems().size(), 3);
    EXPECT_EQ(rowA->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(rowA->foreground(0).color(),
              groups->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(rowB->checkState(0), Qt::Checked);
    EXPECT_EQ(rowC->checkState(0), Qt::Unchecked);

    rowA->setCheckState(0, Qt::Checked);
    EXPECT_EQ(linkCount(groupA), 3);
    EXPECT_EQ(rowA->checkState(0), Qt::Checked);
    EXPECT_EQ(rowA->foreground(0), QBrush());
    rowB->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(linkCount(groupB), 0);
    EXPECT_EQ(mainWindow.reloads, 2);

    // One call point alone shows its own links.
    lvItems()->setCurrentItem(lvItems()->topLevelItem(2));
    EXPECT_EQ(rowA->checkState(0), Qt::Checked);
    EXPECT_EQ(rowB->checkState(0), Qt::Unchecked);
}

TEST_F(GroupsAndResidentsTest, TickingAGroupForAWholeHomeLinksEveryCallPointOnce) {
    for (int i = 1; i <= 250; ++i)
        addCallPoint(QString::number(i).rightJustified(4, '0'), "Room " + QString::number(i));
    const qint32 group = addGroup("Night");
    link(1, group);
    openWindow();
    lvItems()->selectAll();
    lvGroups()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(database.scalar("SELECT count(DISTINCT CallPointId) FROM CallPointsPagerGroups"),
              250);
    EXPECT_EQ(linkCount(group), 250);
    lvGroups()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(linkCount(group), 0);
}

TEST_F(GroupsAndResidentsTest, AScheduledGroupShowsItsTimes) {
    addGroup("Day");
    database.execute("INSERT INTO PagerGroup (Name, Enabled, IsScheduled, ScheduleStartTime, "
                     "ScheduleEndTime) VALUES ('Night', 1, 1, '22:00:00', '06:30:00')");
    openWindow();
    EXPECT_EQ(rowTexts(lvGroups()),
              QStringList({"Day", "Night (" + DefaultTimeText(QTime(22, 0)) + " -> " +
                                      DefaultTimeText(QTime(6, 30)) + ")"}));
}

TEST_F(GroupsAndResidentsTest, APersonalisedCallPointIsBlueAndTakesAResidentUntilCleared) {
    const qint32 ann = addResident("Ann", "Smith");
    const qint32 bob = addResident("Bob", "Jones");
    addCallPoint("0001", "Room 1", true, ann);
    addCallPoint("0002", "Room 2");
    openWindow();
    auto* chk = child<QCheckBox>("chkPersonalisedNotification");
    auto* cbo = child<QComboBox>("cboCurrentResident");
    QTreeWidgetItem* row = lvItems()->topLevelItem(0);
    EXPECT_EQ(row->foreground(1).color(), QColor(Qt::blue));
    EXPECT_EQ(lvItems()->topLevelItem(1)->foreground(0), QBrush());
    EXPECT_TRUE(chk->isChecked());
    EXPECT_TRUE(cbo->isVisible());
    EXPECT_TRUE(child<QLabel>("lblPersonalisedErrata")->isVisible());
    EXPECT_EQ(cbo->itemData(0).toString(), "k0");
    EXPECT_EQ(cbo->currentText(), "Smith, Ann");
    EXPECT_EQ(cbo->itemText(1), "Jones, Bob");

    const int bobEntry = cbo->findData("k" + QString::number(bob));
    cbo->setCurrentIndex(bobEntry);
    emit cbo->activated(bobEntry);
    EXPECT_EQ(database.scalar("SELECT CurrentResident FROM CallPoints WHERE Value = '0001'"), bob);

    QTest::mouseClick(chk, Qt::LeftButton);
    EXPECT_EQ(database.scalar("SELECT IsPersonalisedCallpoint || '/' || CurrentResident FROM "
                              "CallPoints WHERE Value = '0001'"),
              "0/0");
    EXPECT_EQ(row->foreground(0), QBrush());
    EXPECT_FALSE(cbo->isVisible());
    EXPECT_EQ(mainWindow.reloads, 2);

    // The other sort rule lists first names first.
    RememberedValues::setValue("Remember", "ResidentSortRule", "0");
    window = nullptr;
    openWindow();
    cbo = child<QComboBox>("cboCurrentResident");
    EXPECT_EQ(cbo->itemText(1), "Ann Smith");
    EXPECT_EQ(cbo->itemText(2), "Bob Jones");
}

} // namespace
