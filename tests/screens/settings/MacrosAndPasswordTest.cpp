#include "SettingsFixture.h"

#include "AdministratorPassword.h"
#include "PagerMacroEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

using MacroEditingTest = SettingsFixture;

QStringList storedMacros(const TestDatabase& database) {
    QStringList rows;
    QSqlQuery query(database.db());
    query.exec("SELECT IsEnabled, ToolbarDisplayAs, Macro1, CapCode, SendToDeviceCode, "
               "MacroCallPointTrigger1, ActivateTrigger1On FROM PagerMacro ORDER BY Id");
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 7; ++i)
            values << query.value(i).toString();
        rows << values.join("|");
    }
    return rows;
}

void addMacro(const TestDatabase& database, const QString& caption) {
    database.execute("INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, Macro2, "
                     "CapCode, SendToDeviceCode, MacroCallPointTrigger1, ActivateTrigger1On, "
                     "ActivateTrigger2On) VALUES (1, ?, 'OPEN', '', '123', 1, 12, 1, 0)",
                     {caption});
}

TEST_F(MacroEditingTest, AnEmptyTableGetsTheFourDefaultMacrosInOrder) {
    open();
    EXPECT_EQ(storedMacros(database),
              QStringList({"0|Open Gate|||1|0|0", "0|Close Gate|||1|0|0", "0|Volume Up|||1|0|0",
                           "0|Volume Down|||1|0|0"}));
    PagerMacroEditor* last = window->macroEditor(3);
    EXPECT_EQ(last->ToolbarText(), "Volume Down");
    EXPECT_FALSE(last->IsDisplayed());
    EXPECT_EQ(last->SendToDevice(), 1);
    EXPECT_EQ(last->MacroCallPointTrigger1(), 0);
    EXPECT_EQ(window->findChild<QLineEdit*>("txtMacroCallPointTrigger1")->text(), "");
}

TEST_F(MacroEditingTest, OneStoredMacroGetsNoCompanyAndTwoGetTheVolumePair) {
    addMacro(database, "Gate");
    open();
    EXPECT_EQ(storedMacros(database).size(), 1);
    EXPECT_TRUE(window->macroEditor(0)->isEnabled());
    // Editors without a macro take no input and store nothing.
    EXPECT_FALSE(window->macroEditor(1)->isEnabled());
    ASSERT_TRUE(window->apply());
    EXPECT_EQ(storedMacros(database).size(), 1);

    addMacro(database, "Lift");
    open();
    const QStringList macros = storedMacros(database);
    ASSERT_EQ(macros.size(), 4);
    EXPECT_TRUE(macros[2].startsWith("0|Volume Up|"));
    EXPECT_TRUE(macros[3].startsWith("0|Volume Down|"));
}

TEST_F(MacroEditingTest, TheEditorShowsPagerFieldsOnlyForThePagerPort) {
    addMacro(database, "Gate");
    open();
    PagerMacroEditor* editor = window->macroEditor(0);
    auto* capCode = editor->findChild<QLineEdit*>("txtPagerID");
    auto* sendTo = editor->findChild<QComboBox*>("cboSendToDevice");
    EXPECT_EQ(editor->PagerID(), "123");
    EXPECT_EQ(editor->MacroCallPointTrigger1(), 12);
    EXPECT_EQ(editor->ActivateTrigger1On(), 1);
    EXPECT_FALSE(capCode->isHidden());
    sendTo->setCurrentIndex(0);
    for (const char* name : {"txtPagerID", "lblPagerID", "txtMacroCallPointTrigger1",
                             "cboActivateTrigger1On", "lblActivateTrigger1On"})
        EXPECT_TRUE(editor->findChild<QWidget*>(name)->isHidden()) << name;
    sendTo->setCurrentIndex(1);
    EXPECT_FALSE(capCode->isHidden());

    // Entering the caption or the text box selects what it holds.
    auto* caption = editor->findChild<QLineEdit*>("txtToolbarText");
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(caption, &focus);
    QCoreApplication::processEvents();
    EXPECT_EQ(caption->selectedText(), "Gate");
}

TEST_F(MacroEditingTest, ApplyCopiesEveryFieldAndAnEmptiedTriggerRemovesTheTrigger) {
    addMacro(database, "Gate");
    addMacro(database, "Lift");
    open();
    PagerMacroEditor* first = window->macroEditor(0);
    first->setToolbarText("Front gate");
    first->setMacroText1("OPEN NOW");
    first->setPagerID("456");
    first->setActivateTrigger1On(0);
    first->setMacroCallPointTrigger1(130);
    first->setIsDisplayed(false);
    PagerMacroEditor* second = window->macroEditor(1);
    second->findChild<QLineEdit*>("txtMacroCallPointTrigger1")->clear();
    second->setSendToDevice(0);
    ASSERT_TRUE(window->apply());
    const QStringList macros = storedMacros(database);
    EXPECT_EQ(macros[0], "0|Front gate|OPEN NOW|456|1|130|0");
    EXPECT_EQ(macros[1], "1|Lift|OPEN|123|0|0|1");
}

using PasswordChangeTest = SettingsFixture;

TEST_F(PasswordChangeTest, TheCurrentPasswordInAnyCaseThenTheNewOneTwice) {
    open();
    prompt.inputAnswers = {"sECRET", "Night Owl", "Night Owl"};
    window->findChild<QPushButton*>("cmdChangePassword")->click();
    EXPECT_EQ(prompt.passwordInputs,
              QStringList({"Change administrator password|Enter the current Administrator "
                           "password",
                           "Change administrator password|Enter the new Administrator password",
                           "Change administrator password|Enter the new Administrator password "
                           "again"}));
    const QString saved = stored("AdminPassword").toString();
    EXPECT_NE(saved, "Night Owl");
    EXPECT_TRUE(AdministratorPassword::matches(saved, "night owl"));
    EXPECT_EQ(prompt.messageTexts(), QStringList{"The Administrator password has been changed."});
}

TEST_F(PasswordChangeTest, AWrongCurrentPasswordOrAMismatchChangesNothing) {
    open();
    // Other pending edits are not stored by the change.
    window->findChild<QLineEdit*>("txtMessagePager")->setText("pending");
    prompt.inputAnswers = {"wrong"};
    window->findChild<QPushButton*>("cmdChangePassword")->click();
    prompt.inputAnswers = {"secret", "one", "two"};
    window->findChild<QPushButton*>("cmdChangePassword")->click();
    prompt.inputAnswers = {"secret", ""};
    window->findChild<QPushButton*>("cmdChangePassword")->click();
    EXPECT_EQ(prompt.messageTexts(),
              QStringList({"Incorrect password",
                           "The passwords did not match. Please reenter the password."}));
    EXPECT_EQ(stored("AdminPassword").toString(), "Secret");
    EXPECT_EQ(stored("MessagePager").toString(), "Paging %PU: Go to %CN Patient %RF %RS");
}

} // namespace
