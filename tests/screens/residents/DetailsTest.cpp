#include "ResidentsFixture.h"

#include "DefaultDateText.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>

namespace {

class ResidentsDetailsTest : public ResidentsFixture {
protected:
    void enter(QWidget* widget) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &focusIn);
    }
    void retype(const char* name, const QString& text) {
        QLineEdit* box = field(name);
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    QCalendarWidget* calendar() const { return child<QCalendarWidget>("mnthDOB"); }
};

} // namespace

TEST_F(ResidentsDetailsTest, ShowTheResidentWithRoomLimitsAndCalendar) {
    database.execute("INSERT INTO Rooms (RoomName) VALUES ('Rose'), ('Lily')");
    const qint32 lily = database.scalar("SELECT ID FROM Rooms WHERE RoomName = 'Lily'").toInt();
    const qint32 id = addResident("Anne", "Smith", lily);
    database.execute("UPDATE Residents SET DOB = '1980-01-01 00:00:00', NOKAddress1 = ? "
                     "WHERE ID = ?",
                     {"12 High Street, Leeds", id});
    openWindow();
    auto* rooms = child<QComboBox>("cboRooms");
    EXPECT_EQ(rooms->count(), 3);
    EXPECT_EQ(rooms->currentText(), "Lily");
    EXPECT_EQ(field("txtNOKAddress1")->text(), "12 High Street, Leeds");
    EXPECT_EQ(field("txtFirstname")->maxLength(), 50);
    EXPECT_EQ(field("txtNOKAddress1")->maxLength(), 100);
    // An unknown date of birth reads 1 January 1980: shown as such, but the calendar opens on
    // today.
    EXPECT_EQ(field("txtDOB")->text(), DefaultDateText(QDate(1980, 1, 1)));
    EXPECT_FALSE(calendar()->isVisible());
    enter(field("txtDOB"));
    EXPECT_TRUE(calendar()->isVisible());
    EXPECT_EQ(calendar()->selectedDate(), QDate::currentDate());

    // Typing a date moves the calendar; a click in the calendar sets the date and closes it.
    retype("txtDOB", DefaultDateText(QDate(1931, 5, 4)));
    EXPECT_EQ(calendar()->selectedDate(), QDate(1931, 5, 4));
    emit calendar()->clicked(QDate(1932, 6, 7));
    EXPECT_FALSE(calendar()->isVisible());
    EXPECT_EQ(field("txtDOB")->text(), DefaultDateText(QDate(1932, 6, 7)));
    enter(field("txtReligion"));
    EXPECT_FALSE(calendar()->isVisible());

    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(database.scalar("SELECT DOB FROM Residents WHERE ID = ?", {id}).toString(),
              "1932-06-07 00:00:00");
}

TEST_F(ResidentsDetailsTest, SaveWritesTheEditsAndTellsTheMainWindow) {
    const qint32 id = addResident("Anne", "Smith");
    openWindow();
    retype("txtSurname", "Smythe");
    retype("txtNotes", "Hard of hearing");
    retype("txtDOB", "not a date");
    EXPECT_EQ(database.scalar("SELECT Surname FROM Residents WHERE ID = ?", {id}).toString(),
              "Smith");
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(database
                  .scalar("SELECT Surname || '/' || Notes || '/' || ifnull(DOB, 'none') "
                          "FROM Residents WHERE ID = ?",
                          {id})
                  .toString(),
              "Smythe/Hard of hearing/none");
    EXPECT_EQ(list()->topLevelItem(0)->text(0), "Anne Smythe");
    EXPECT_EQ(mainWindow.reloads, 1);
}

TEST_F(ResidentsDetailsTest, EditsNotYetSavedOutliveHidingAndMinimising) {
    const qint32 id = addResident("Anne", "Smith");
    openWindow();
    retype("txtAllergies", "Penicillin");
    window->hide();
    window->show();
    QApplication::processEvents();
    window->showMinimized();
    QApplication::processEvents();
    window->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(field("txtAllergies")->text(), "Penicillin");
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(database.scalar("SELECT Allergies FROM Residents WHERE ID = ?", {id}).toString(),
              "Penicillin");

    // Nothing unsaved: shown again, the window reads what others stored meanwhile.
    database.execute("UPDATE Residents SET Surname = 'Jones' WHERE ID = ?", {id});
    window->hide();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(list()->topLevelItem(0)->text(0), "Anne Jones");
}

TEST_F(ResidentsDetailsTest, ASaveWithoutFirstNameWarnsAndKeepsTheEdits) {
    const qint32 id = addResident("Anne", "Smith");
    openWindow();
    retype("txtFirstname", "");
    retype("txtSurname", "Jones");
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "A problem occured trying to Save this Resident");
    EXPECT_EQ(prompt.messages[0].text, "The selected Resident could not be saved. Please ensure "
                                       "that this resident has a firstname.");
    EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::Exclamation);
    EXPECT_EQ(
        database.scalar("SELECT Firstname || Surname FROM Residents WHERE ID = ?", {id}).toString(),
        "AnneSmith");
    EXPECT_EQ(field("txtSurname")->text(), "Jones");

    retype("txtFirstname", "Annie");
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(
        database.scalar("SELECT Firstname || Surname FROM Residents WHERE ID = ?", {id}).toString(),
        "AnnieJones");
}

TEST_F(ResidentsDetailsTest, AnEmptyListLeavesTheDetailsDisabledAndTheSizeIsRemembered) {
    openWindow();
    EXPECT_EQ(countText(), "0 residents");
    for (const char* name : {"txtFirstname", "txtDOB", "txtNOKMobilePhone"})
        EXPECT_FALSE(field(name)->isEnabled()) << name;
    EXPECT_FALSE(child<QComboBox>("cboRooms")->isEnabled());
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(prompt.messages.empty());

    window->resize(900, 700);
    window->close();
    window.reset();
    openWindow();
    EXPECT_EQ(window->size(), QSize(900, 700));
}
