#include "frmDatesBetween.h"
#include "ScriptedPrompt.h"
#include "SeededLog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimeEdit>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const QDate Today(2026, 1, 15);

class DatesBetween : public ::testing::Test {
protected:
    DatesBetween() : wizard(log.db(), prompt, Today) {}

    template <class T> T* control(const char* name) {
        T* found = wizard.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void chooseTimeframe(int index) {
        control<QComboBox>("cboTimeframe")->setCurrentIndex(index);
        emit control<QComboBox>("cboTimeframe")->activated(index);
    }
    void finish() {
        wizard.next();
        wizard.next();
    }

    SeededLog log;
    ScriptedPrompt prompt;
    frmDatesBetween wizard;
};

} // namespace

TEST_F(DatesBetween, OpensOnTodayWithTheTimeframesAndTheCallPoints) {
    EXPECT_EQ(wizard.windowTitle(), "Reporting dates");
    QStringList timeframes;
    QList<int> days;
    auto* timeframe = control<QComboBox>("cboTimeframe");
    for (int i = 0; i < timeframe->count(); ++i) {
        timeframes << timeframe->itemText(i);
        days << timeframe->itemData(i).toInt();
    }
    EXPECT_THAT(timeframes, ElementsAre("Today", "past 7 days", "past 14 days", "past 31 days",
                                        "past 90 days"));
    EXPECT_THAT(days, ElementsAre(0, -7, -14, -31, -90));
    EXPECT_EQ(timeframe->currentText(), "Today");
    EXPECT_EQ(control<QDateEdit>("dtFrom")->date(), Today);
    EXPECT_EQ(control<QDateEdit>("dtTo")->date(), Today);
    EXPECT_EQ(control<QStackedWidget>("stkPages")->currentIndex(), 0);
    EXPECT_EQ(control<QPushButton>("cmdNext")->text(), "Next >");
    EXPECT_EQ(control<QPushButton>("cmdPrevious")->text(), "< Previous");
    EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), "Cancel");
    EXPECT_FALSE(wizard.hasResults());
}

TEST_F(DatesBetween, ChoicesSelectTheirOptionsAndTheTimeframeSetsTheFromDate) {
    chooseTimeframe(1);
    EXPECT_EQ(control<QDateEdit>("dtFrom")->date(), Today.addDays(-7));
    EXPECT_TRUE(control<QRadioButton>("optNumberOfDays")->isChecked());

    control<QDateEdit>("dtFrom")->setDate(QDate(2026, 1, 2));
    EXPECT_TRUE(control<QRadioButton>("optDateRange")->isChecked());
    // Clicking a date option applies the chosen timeframe again.
    control<QRadioButton>("optDateRange")->click();
    EXPECT_EQ(control<QDateEdit>("dtFrom")->date(), Today.addDays(-7));

    control<QLineEdit>("txtSelectedCallPoints")->textEdited("1");
    EXPECT_TRUE(control<QRadioButton>("optSelectedCallPoints")->isChecked());
    emit control<QComboBox>("cboCallPoint")->activated(0);
    EXPECT_TRUE(control<QRadioButton>("optCallPoint")->isChecked());
}

TEST_F(DatesBetween, TheTimeframesFollowTodayButAChosenRangeStays) {
    // Opened again two days later: "Today" is that day.
    wizard.followToday(Today.addDays(2));
    EXPECT_EQ(control<QDateEdit>("dtTo")->date(), Today.addDays(2));
    EXPECT_EQ(control<QDateEdit>("dtFrom")->date(), Today.addDays(2));
    EXPECT_TRUE(control<QRadioButton>("optNumberOfDays")->isChecked());
    chooseTimeframe(1);
    wizard.followToday(Today.addDays(3));
    EXPECT_EQ(control<QDateEdit>("dtFrom")->date(), Today.addDays(3 - 7));

    control<QDateEdit>("dtTo")->setDate(QDate(2026, 1, 10));
    ASSERT_TRUE(control<QRadioButton>("optDateRange")->isChecked());
    wizard.followToday(Today.addDays(4));
    EXPECT_EQ(control<QDateEdit>("dtTo")->date(), QDate(2026, 1, 10));
}

TEST_F(DatesBetween, NextBecomesFinishAndPreviousComesBack) {
    wizard.next();
    EXPECT_EQ(control<QStackedWidget>("stkPages")->currentIndex(), 1);
    EXPECT_EQ(control<QPushButton>("cmdNext")->text(), "Finish");
    wizard.previous();
    EXPECT_EQ(control<QStackedWidget>("stkPages")->currentIndex(), 0);
    EXPECT_EQ(control<QPushButton>("cmdNext")->text(), "Next >");
    wizard.next();
    wizard.resetForm();
    EXPECT_EQ(control<QStackedWidget>("stkPages")->currentIndex(), 0);
    EXPECT_FALSE(wizard.hasResults());
}

TEST_F(DatesBetween, FinishStoresThePeriodAndTheCallPointsOfTheChosenOption) {
    chooseTimeframe(3);
    control<QTimeEdit>("timeFrom")->setTime(QTime(6, 30, 0));
    control<QTimeEdit>("TimeTo")->setTime(QTime(18, 0, 5));
    control<QRadioButton>("optSelectedCallPoints")->setChecked(true);
    control<QLineEdit>("txtSelectedCallPoints")->setText("1, 3, 15");
    finish();
    ASSERT_TRUE(wizard.hasResults());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.period().from, QDateTime(Today.addDays(-31), QTime(6, 30, 0)));
    EXPECT_EQ(wizard.period().to, QDateTime(Today, QTime(18, 0, 5)));
    EXPECT_THAT(wizard.period().callPointCodes, ElementsAre("0001", "0003", "0015"));

    wizard.resetForm();
    control<QRadioButton>("optSelectedCallPoints")->setChecked(true);
    control<QLineEdit>("txtSelectedCallPoints")->clear();
    finish();
    EXPECT_THAT(wizard.period().callPointCodes, IsEmpty());

    wizard.resetForm();
    auto* callPoint = control<QComboBox>("cboCallPoint");
    EXPECT_EQ(callPoint->itemText(2), "O'Neil's Bath");
    EXPECT_EQ(callPoint->itemData(2).toString(), "k0012");
    callPoint->setCurrentIndex(2);
    emit callPoint->activated(2);
    finish();
    EXPECT_THAT(wizard.period().callPointCodes, ElementsAre("0012"));

    wizard.resetForm();
    control<QRadioButton>("optAllCallPoints")->setChecked(true);
    finish();
    EXPECT_THAT(wizard.period().callPointCodes, IsEmpty());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(DatesBetween, RefusedAnswersKeepTheWizardOpenAndTheEarlierResults) {
    control<QRadioButton>("optSelectedCallPoints")->setChecked(true);
    control<QLineEdit>("txtSelectedCallPoints")->setText("12");
    finish();
    ASSERT_TRUE(wizard.hasResults());
    wizard.setResult(0);

    wizard.resetForm();
    control<QLineEdit>("txtSelectedCallPoints")->setText("1, 12345");
    finish();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "Reporting dates");
    EXPECT_THAT(prompt.messages[0].text.toStdString(), ::testing::HasSubstr("12345"));
    EXPECT_EQ(control<QStackedWidget>("stkPages")->currentIndex(), 1);
    EXPECT_NE(wizard.result(), QDialog::Accepted);
    EXPECT_THAT(wizard.period().callPointCodes, ElementsAre("0012"));

    control<QLineEdit>("txtSelectedCallPoints")->setText("1");
    control<QDateEdit>("dtFrom")->setDate(Today.addDays(1));
    wizard.next();
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[1].text, "The From date and time is after the To date and time.");
    EXPECT_THAT(wizard.period().callPointCodes, ElementsAre("0012"));

    control<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_THAT(wizard.period().callPointCodes, ElementsAre("0012"));
}
