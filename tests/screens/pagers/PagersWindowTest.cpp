#include "PagersFixture.h"

#include "DayTimeIntervalsGraph.h"
#include "ReportPreview.h"

#include <QTest>

namespace {

using PagersWindowTest = PagersFixture;

TEST_F(PagersWindowTest, FirstOpeningOnAnEmptyDatabaseCreatesGroupAAndGroupB) {
    open();
    EXPECT_EQ(window->windowTitle(), "Pagers");
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "Group A");
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), "Group B");
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM PagerGroup").toInt(), 2);
    const QTreeWidgetItem* first = tree()->topLevelItem(0);
    EXPECT_TRUE(first->font(0).bold());
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    // The first node is selected and shown; nothing is scheduled, so there is no day graph.
    EXPECT_EQ(tree()->currentItem(), first);
    EXPECT_TRUE(control("picGroups")->isVisible());
    EXPECT_FALSE(control("picPager")->isVisible());
    EXPECT_EQ(control<QLabel>("lblGroupName")->text(), "Group A");
    EXPECT_EQ(control<QLineEdit>("txtIntervalBetweenPages")->text(), "60");
    EXPECT_EQ(control<QLineEdit>("txtMaxRepeatPages")->text(), "3");
    EXPECT_EQ(control<QLineEdit>("txtScheduleEndTime")->text(), "23:59:59");
    EXPECT_FALSE(control("GraphDaySchedule")->isVisible());
    EXPECT_FALSE(control("lblGraphDaySchedule")->isVisible());
    EXPECT_FALSE(control("GraphGroupSchedule")->isVisible());

    window.reset();
    open();
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM PagerGroup").toInt(), 2);
}

TEST_F(PagersWindowTest, PagersWithoutAGroupButNoGroupsGetNoDefaultGroups) {
    addPager(5, 99);
    open();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(control("picGroups")->isVisible());
    EXPECT_FALSE(control("picPager")->isVisible());
}

TEST_F(PagersWindowTest, TheTreeHoldsEachGroupWithItsPagers) {
    const qint32 day = addGroup("Day staff");
    const qint32 night = addGroup("Night staff", false);
    const qint32 p12 = addPager(12, night, "   ", "Anna");
    const qint32 p7 = addPager(7, day, "1234567", "Ben");
    addPager(8, day, "1234568", "Anna");
    database.execute("UPDATE Pagers SET Enabled = 0 WHERE ID = ?", {p7});
    open();

    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    const QTreeWidgetItem* dayNode = node("G" + QString::number(day));
    ASSERT_NE(dayNode, nullptr);
    EXPECT_TRUE(dayNode->isExpanded());
    EXPECT_EQ(dayNode->checkState(0), Qt::Checked);
    EXPECT_EQ(node("G" + QString::number(night))->checkState(0), Qt::Unchecked);
    ASSERT_EQ(dayNode->childCount(), 2);
    EXPECT_EQ(dayNode->child(0)->text(0), "7");
    EXPECT_EQ(dayNode->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(dayNode->child(1)->checkState(0), Qt::Checked);
    // Only the pager with a blank cap code is red.
    EXPECT_EQ(node("P" + QString::number(p12))->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_NE(dayNode->child(0)->foreground(0).color(), QColor(255, 0, 0));

    select("P" + QString::number(p7));
    EXPECT_TRUE(control("picPager")->isVisible());
    EXPECT_FALSE(control("picGroups")->isVisible());
    EXPECT_EQ(control<QLabel>("lblPagerNumber")->text(), "Pager #7");
    EXPECT_EQ(control<QLineEdit>("txtPagerCapCode")->text(), "1234567");
    auto* users = control<QComboBox>("cboPagerUser");
    EXPECT_EQ(users->currentText(), "Ben");
    QStringList offered;
    for (int i = 0; i < users->count(); ++i)
        offered << users->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Anna", "Ben"}));

    // A release over empty tree space hides both panels.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      QPoint(5, tree()->viewport()->height() - 3));
    EXPECT_FALSE(control("picGroups")->isVisible());
    EXPECT_FALSE(control("picPager")->isVisible());
}

TEST_F(PagersWindowTest, ReportShowsTheSelectedGroupsCallPoints) {
    const qint32 group = addGroup("Carers");
    const qint32 pager = addPager(7, group);
    open();
    select("P" + QString::number(pager));
    control<QPushButton>("cmdReport")->click();
    EXPECT_EQ(window->findChild<ReportPreview*>(), nullptr);
    select("G" + QString::number(group));
    control<QPushButton>("cmdReport")->click();
    const ReportPreview* preview = window->findChild<ReportPreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(PagersWindowTest, AddGroupAsksForANameAndRefusesADuplicate) {
    const qint32 first = addGroup("Carers");
    addGroup("Nurses");
    open();

    prompt.inputAnswers = {"  Kitchen  "};
    control<QPushButton>("cmdAddGroup")->click();
    EXPECT_EQ(prompt.inputs.value(0),
              "Name that Group|Please enter the name for this Group of Pager|");
    const qint32 kitchen =
        database.scalar("SELECT ID FROM PagerGroup WHERE Name = 'Kitchen'").toInt();
    ASSERT_GT(kitchen, 0);
    EXPECT_EQ(currentKey(), "G" + QString::number(kitchen));
    EXPECT_EQ(control<QLabel>("lblGroupName")->text(), "Kitchen");
    EXPECT_EQ(column("PagerGroup", "Enabled", kitchen).toInt(), 0);
    EXPECT_EQ(tree()->topLevelItemCount(), 3);

    // The first group's exact name selects that group and beeps.
    select("G" + QString::number(kitchen));
    prompt.inputAnswers = {"Carers"};
    control<QPushButton>("cmdAddGroup")->click();
    EXPECT_EQ(currentKey(), "G" + QString::number(first));
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM PagerGroup").toInt(), 3);

    prompt.inputAnswers = {"   "};
    control<QPushButton>("cmdAddGroup")->click();
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM PagerGroup").toInt(), 3);
    EXPECT_EQ(prompt.beeps, 1);
}

TEST_F(PagersWindowTest, AddPagerGoesIntoTheSelectedGroupOrTheSelectedPagersGroup) {
    addGroup("Carers");
    const qint32 nurses = addGroup("Nurses");
    const qint32 p20 = addPager(20, nurses);
    open();

    select("G" + QString::number(nurses));
    prompt.inputAnswers = {"twelve", "12"};
    control<QPushButton>("cmdAddPager")->click();
    EXPECT_EQ(prompt.inputs.size(), 2);
    EXPECT_EQ(prompt.inputs.value(0), "Number that Pager|Please enter a Number for this Pager|");
    const qint32 p12 = database.scalar("SELECT ID FROM Pagers WHERE Number = 12").toInt();
    ASSERT_GT(p12, 0);
    EXPECT_EQ(column("Pagers", "PagerGroupID", p12).toInt(), nurses);
    EXPECT_EQ(currentKey(), "P" + QString::number(p12));
    EXPECT_EQ(control<QLabel>("lblPagerNumber")->text(), "Pager #12");
    EXPECT_EQ(column("Pagers", "Enabled", p12).toInt(), 0);

    select("P" + QString::number(p20));
    prompt.inputAnswers = {"13"};
    control<QPushButton>("cmdAddPager")->click();
    EXPECT_EQ(database.scalar("SELECT PagerGroupID FROM Pagers WHERE Number = 13").toInt(), nurses);

    // A number in use selects that pager and beeps; a blank answer ends the command.
    select("G" + QString::number(nurses));
    prompt.inputAnswers = {"20"};
    control<QPushButton>("cmdAddPager")->click();
    EXPECT_EQ(currentKey(), "P" + QString::number(p20));
    EXPECT_EQ(prompt.beeps, 1);
    prompt.inputAnswers = {""};
    control<QPushButton>("cmdAddPager")->click();
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Pagers").toInt(), 3);
}

TEST_F(PagersWindowTest, RenamingKeepsGroupNamesUniqueAndPagerNumbersNumericAndUnique) {
    const qint32 carers = addGroup("Carers");
    addGroup("Nurses");
    const qint32 p7 = addPager(7, carers);
    addPager(8, carers);
    open();
    QTreeWidgetItem* group = node("G" + QString::number(carers));
    QTreeWidgetItem* pager = node("P" + QString::number(p7));

    group->setText(0, "Nurses");
    EXPECT_EQ(group->text(0), "Carers");
    EXPECT_EQ(prompt.beeps, 1);
    group->setText(0, "Care staff");
    EXPECT_EQ(column("PagerGroup", "Name", carers).toString(), "Care staff");
    EXPECT_EQ(control<QLabel>("lblGroupName")->text(), "Care staff");

    pager->setText(0, "seven");
    EXPECT_EQ(pager->text(0), "7");
    pager->setText(0, "8");
    EXPECT_EQ(pager->text(0), "7");
    EXPECT_EQ(prompt.beeps, 3);
    pager->setText(0, "17");
    EXPECT_EQ(column("Pagers", "Number", p7).toInt(), 17);
    EXPECT_EQ(control<QLabel>("lblPagerNumber")->text(), "Pager #17");

    // Outside administrator mode F2 opens no editor and a changed text is put back.
    AdministratorMode::set(false);
    window->doSecurityStuff();
    tree()->setCurrentItem(pager);
    QTest::keyClick(tree(), Qt::Key_F2);
    EXPECT_EQ(tree()->viewport()->findChild<QLineEdit*>(), nullptr);
    pager->setText(0, "18");
    EXPECT_EQ(pager->text(0), "17");
    EXPECT_EQ(column("Pagers", "Number", p7).toInt(), 17);

    AdministratorMode::set(true);
    QTest::keyClick(tree(), Qt::Key_F2);
    EXPECT_NE(tree()->viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST_F(PagersWindowTest, TimeFieldsAcceptOnlyTimesOfDay) {
    const qint32 id = addGroup("Night staff");
    scheduleGroup(id, "22:00:00", "06:00:00");
    open();
    auto* start = control<QLineEdit>("txtScheduleStartTime");
    auto* end = control<QLineEdit>("txtScheduleEndTime");
    EXPECT_EQ(start->text(), "22:00");
    EXPECT_EQ(end->text(), "06:00");

    type("txtScheduleStartTime", "8:30");
    EXPECT_FALSE(isRed(start));
    EXPECT_EQ(column("PagerGroup", "ScheduleStartTime", id).toString(), "08:30:00");
    type("txtScheduleEndTime", "17:00");
    EXPECT_EQ(column("PagerGroup", "ScheduleEndTime", id).toString(), "17:00:00");

    for (const QString bad : {"25:00", "8.3.2011", ""}) {
        type("txtScheduleStartTime", bad);
        EXPECT_TRUE(isRed(start)) << bad.toStdString();
        EXPECT_EQ(column("PagerGroup", "ScheduleStartTime", id).toString(), "08:30:00");
    }

    // The start field takes no letters or spaces, the end field takes "5:00 PM".
    start->clear();
    QTest::keyClicks(start, "5:00 PM");
    EXPECT_EQ(start->text(), "5:00");
    end->clear();
    QTest::keyClicks(end, "5:00 PM");
    EXPECT_EQ(end->text(), "5:00 PM");
    EXPECT_FALSE(isRed(end));
    emit end->editingFinished();
    EXPECT_EQ(column("PagerGroup", "ScheduleEndTime", id).toString(), "17:00:00");
    QTest::keyClick(end, Qt::Key_Backspace);
    EXPECT_EQ(end->text(), "5:00 P");
}

TEST_F(PagersWindowTest, TheScheduleBoxEnablesTheTimesAndTheGraphs) {
    const qint32 id = addGroup("Carers");
    open();
    auto* box = control<QCheckBox>("chkIsScheduled");
    EXPECT_FALSE(control("txtScheduleStartTime")->isEnabled());
    EXPECT_FALSE(control("txtScheduleEndTime")->isEnabled());

    box->click();
    EXPECT_TRUE(control("txtScheduleStartTime")->isEnabled());
    EXPECT_TRUE(control("txtScheduleEndTime")->isEnabled());
    EXPECT_EQ(column("PagerGroup", "IsScheduled", id).toInt(), 1);
    EXPECT_TRUE(control("GraphGroupSchedule")->isVisible());
    auto* day = control<DayTimeIntervalsGraph>("GraphDaySchedule");
    EXPECT_TRUE(day->isVisible());
    EXPECT_TRUE(control("lblGraphDaySchedule")->isVisible());
    EXPECT_EQ(day->Count(), 1);
    EXPECT_TRUE(day->DisplayNowMarker());

    type("txtScheduleStartTime", "7:00");
    type("txtScheduleEndTime", "19:00");
    EXPECT_EQ(day->Item(0), "07:00~19:00");
    EXPECT_EQ(control<DayTimeIntervalsGraph>("GraphGroupSchedule")->Item(0), "07:00~19:00");
    // Resting on the band tells the group, its hours and when it is paged.
    type("txtEscalateAfterMinutes", "3");
    EXPECT_EQ(day->toolTipAt(QPoint(day->width() / 2, 6)),
              "Carers: 07:00 to 19:00, paged after 3 minutes");
    EXPECT_EQ(day->toolTipAt(QPoint(day->width() / 2, day->height() - 1)), "");

    box->click();
    EXPECT_FALSE(control("txtScheduleStartTime")->isEnabled());
    EXPECT_EQ(column("PagerGroup", "IsScheduled", id).toInt(), 0);
    EXPECT_FALSE(day->isVisible());
    EXPECT_FALSE(control("GraphGroupSchedule")->isVisible());
}

TEST_F(PagersWindowTest, UncoveredHoursAreMarkedUnlessAGroupIsPagedAllDay) {
    const qint32 night = addGroup("Night staff");
    scheduleGroup(night, "22:00:00", "06:00:00");
    const qint32 allDay = addGroup("Nurses", false);
    open();
    auto* day = control<DayTimeIntervalsGraph>("GraphDaySchedule");
    EXPECT_TRUE(day->isVisible());
    EXPECT_TRUE(day->MarkUncovered());

    node("G" + QString::number(allDay))->setCheckState(0, Qt::Checked);
    control<QPushButton>("cmdSave")->click();
    EXPECT_FALSE(day->MarkUncovered());
}

TEST_F(PagersWindowTest, OutsideAdministratorModeNothingCanBeEdited) {
    AdministratorMode::set(false);
    const qint32 id = addGroup("Carers");
    scheduleGroup(id, "08:00:00", "20:00:00");
    open();
    for (const char* name :
         {"cmdAddGroup", "cmdAddPager", "cmdRemove", "txtIntervalBetweenPages", "txtMaxRepeatPages",
          "txtEscalateAfterMinutes", "chkIsScheduled", "txtScheduleStartTime", "txtScheduleEndTime",
          "cboPagerUser", "txtPagerDescription", "txtPagerCapCode", "chkPagerSystemMessages"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    EXPECT_TRUE(control("cmdReport")->isEnabled());
    EXPECT_TRUE(control("cmdSave")->isEnabled());

    AdministratorMode::set(true);
    window->doSecurityStuff();
    EXPECT_TRUE(control("txtScheduleStartTime")->isEnabled());
    EXPECT_TRUE(control("cmdAddGroup")->isEnabled());
}

TEST_F(PagersWindowTest, GroupAndPagerFieldsAreSavedWhenLeft) {
    const qint32 group = addGroup("Carers");
    const qint32 pager = addPager(7, group, "");
    open();

    type("txtIntervalBetweenPages", "90");
    type("txtMaxRepeatPages", "5");
    EXPECT_EQ(column("PagerGroup", "PageInterval", group).toInt(), 90);
    EXPECT_EQ(column("PagerGroup", "MaximumRepageNumber", group).toInt(), 5);
    for (const QString bad : {"soon", "0", "-5"}) {
        type("txtIntervalBetweenPages", bad);
        EXPECT_TRUE(isRed(control("txtIntervalBetweenPages"))) << bad.toStdString();
    }
    EXPECT_EQ(column("PagerGroup", "PageInterval", group).toInt(), 90);
    type("txtMaxRepeatPages", "0");
    EXPECT_EQ(column("PagerGroup", "MaximumRepageNumber", group).toInt(), 0);

    // Whole minutes from 0 to four hours.
    EXPECT_EQ(control<QLineEdit>("txtEscalateAfterMinutes")->text(), "0");
    type("txtEscalateAfterMinutes", "240");
    EXPECT_FALSE(isRed(control("txtEscalateAfterMinutes")));
    EXPECT_EQ(column("PagerGroup", "EscalateAfterMinutes", group).toInt(), 240);
    type("txtEscalateAfterMinutes", "3");
    for (const QString bad : {"241", "-1", "2.5", "soon", ""}) {
        type("txtEscalateAfterMinutes", bad);
        EXPECT_TRUE(isRed(control("txtEscalateAfterMinutes"))) << bad.toStdString();
    }
    EXPECT_EQ(column("PagerGroup", "EscalateAfterMinutes", group).toInt(), 3);
    // Shown again, the field holds what was stored, in black.
    select("G" + QString::number(group));
    window->save();
    EXPECT_EQ(control<QLineEdit>("txtEscalateAfterMinutes")->text(), "3");
    EXPECT_FALSE(isRed(control("txtEscalateAfterMinutes")));

    const QString key = "P" + QString::number(pager);
    EXPECT_EQ(node(key)->foreground(0).color(), QColor(255, 0, 0));
    select(key);
    auto* users = control<QComboBox>("cboPagerUser");
    users->setEditText("Dora");
    emit users->lineEdit()->editingFinished();
    type("txtPagerDescription", "Spare, in the office");
    type("txtPagerCapCode", "7654321");
    control<QCheckBox>("chkPagerSystemMessages")->click();
    EXPECT_EQ(column("Pagers", "UserName", pager).toString(), "Dora");
    EXPECT_EQ(column("Pagers", "Description", pager).toString(), "Spare, in the office");
    EXPECT_EQ(column("Pagers", "CapCode", pager).toString(), "7654321");
    EXPECT_EQ(column("Pagers", "CanRecieveSystemMsgs", pager).toInt(), 1);
    // The node stays red until the tree is filled again.
    EXPECT_EQ(node(key)->foreground(0).color(), QColor(255, 0, 0));
    prompt.inputAnswers = {"Kitchen"};
    control<QPushButton>("cmdAddGroup")->click();
    EXPECT_NE(node(key)->foreground(0).color(), QColor(255, 0, 0));

    // Node check boxes save at once.
    node(key)->setCheckState(0, Qt::Unchecked);
    node("G" + QString::number(group))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(column("Pagers", "Enabled", pager).toInt(), 0);
    EXPECT_EQ(column("PagerGroup", "Enabled", group).toInt(), 0);
}

TEST_F(PagersWindowTest, ChangesNotYetSavedAreSavedBySaveAndByClosing) {
    const qint32 group = addGroup("Carers");
    const qint32 pager = addPager(7, group);
    open();
    control<QLineEdit>("txtMaxRepeatPages")->setText("9");
    control<QPushButton>("cmdSave")->click();
    EXPECT_EQ(column("PagerGroup", "MaximumRepageNumber", group).toInt(), 9);

    select("P" + QString::number(pager));
    control<QLineEdit>("txtPagerCapCode")->setText("555");
    window->close();
    EXPECT_EQ(column("Pagers", "CapCode", pager).toString(), "555");
}

TEST_F(PagersWindowTest, RemoveAsksFirstAndKeepsAGroupThatStillHasPagers) {
    const qint32 carers = addGroup("Carers");
    const qint32 nurses = addGroup("Nurses");
    const qint32 pager = addPager(7, carers);
    open();

    select("P" + QString::number(pager));
    prompt.yesNoAnswers = {UserPrompt::Answer::No, UserPrompt::Answer::Yes};
    control<QPushButton>("cmdRemove")->click();
    EXPECT_EQ(prompt.questions.value(0), "Pagers|Are you sure you want to delete '7'?");
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Pagers").toInt(), 1);
    control<QPushButton>("cmdRemove")->click();
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Pagers").toInt(), 0);
    EXPECT_EQ(node("P" + QString::number(pager)), nullptr);
    EXPECT_FALSE(control("picPager")->isVisible());

    // A pager saved since the window opened counts as well.
    addPager(8, nurses);
    select("G" + QString::number(nurses));
    control<QPushButton>("cmdRemove")->click();
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"'Nurses' still has pagers. Remove its pagers first."});
    EXPECT_EQ(prompt.questions.size(), 2);
    EXPECT_EQ(column("PagerGroup", "Name", nurses).toString(), "Nurses");

    select("G" + QString::number(carers));
    prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
    control<QPushButton>("cmdRemove")->click();
    EXPECT_TRUE(column("PagerGroup", "Name", carers).isNull());
    EXPECT_EQ(node("G" + QString::number(carers)), nullptr);
}

} // namespace
