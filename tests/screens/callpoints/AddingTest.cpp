#include "CallPointsFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using AddingTest = CallPointsFixture;

QString currentText(const QTreeWidget* list) {
    return list->currentItem() == nullptr ? QString() : list->currentItem()->text(0);
}

TEST_F(AddingTest, OneCallPointIsNumberedWithFourDigitsAndOpenedForItsName) {
    openWindow();
    auto* cmdAdd = child<QPushButton>("cmdAdd");
    prompt.inputAnswers = {"abc", " 7 "};
    QTest::mouseClick(cmdAdd, Qt::LeftButton);
    EXPECT_EQ(prompt.inputs, QStringList({"New CallPoint Number|Number the new Call Point|",
                                          "New CallPoint Number|Number the new Call Point|"}));
    EXPECT_EQ(stored(), QStringList{"0007 <Call Point 0007>"});
    EXPECT_EQ(currentText(lvItems()), "<Call Point 0007>");
    EXPECT_EQ(mainWindow.reloads, 1);

    // The name is typed straight away into the open edit.
    auto* editor = lvItems()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Sluice");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == QStringList{"0007 Sluice"}; }, 2000));
    EXPECT_EQ(mainWindow.reloads, 2);

    // Above 9999 or below 0000 nothing is made; an existing number selects its row.
    addCallPoint("0020", "Office");
    window = nullptr;
    openWindow();
    prompt.inputAnswers = {"12345", "-3", "7"};
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(cmdAdd = child<QPushButton>("cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(stored(), QStringList({"0007 Sluice", "0020 Office"}));
    EXPECT_EQ(currentText(lvItems()), "Sluice");
}

TEST_F(AddingTest, ANewCallPointIsNamedAfterTheOneNumberedBeforeIt) {
    addCallPoint("0012", "Bathroom 12");
    addCallPoint("0020", "Lounge");
    openWindow();
    prompt.inputAnswers = {"13", "21", "30"};
    for (int i = 0; i < 3; ++i) {
        window->addCallPoints(false);
        // Leave the name as given.
        QTest::keyClick(lvItems()->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(stored(), QStringList({"0012 Bathroom 12", "0013 Bathroom 13", "0020 Lounge",
                                     "0021 Lounge", "0030 <Call Point 0030>"}));
    EXPECT_EQ(rowTexts(lvItems()),
              QStringList({"Bathroom 12", "Bathroom 13", "Lounge", "Lounge", "<Call Point 0030>"}));
}

TEST_F(AddingTest, ACtrlClickAddsARunAndKeepsOrOverwritesExistingNumbers) {
    addCallPoint("0002", "Sluice");
    openWindow();
    prompt.inputAnswers = {"1", "3", "Bathroom", "10"};
    prompt.yesNoAnswers = {UserPrompt::Answer::No};
    QTest::mouseClick(child<QPushButton>("cmdAdd"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(stored(), QStringList({"0001 Bathroom 10", "0002 Sluice", "0003 Bathroom 12"}));
    ASSERT_EQ(prompt.inputs.size(), 4);
    EXPECT_TRUE(prompt.inputs[0].endsWith("|Call Point Number Start. eg. 0001|"));
    EXPECT_TRUE(prompt.inputs[3].endsWith("|Enter the room number to start from|1"));
    EXPECT_TRUE(prompt.questions.value(0).endsWith("|Overwrite existing call points"));
    EXPECT_EQ(rowTexts(lvItems()), QStringList({"Bathroom 10", "Sluice", "Bathroom 12"}));
    EXPECT_EQ(mainWindow.reloads, 1);

    // Overwriting renames the existing ones, and the new names are stored at once.
    prompt.inputAnswers = {"2", "2", "Room", "20"};
    prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
    QTest::mouseClick(child<QPushButton>("cmdAdd"), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(stored(), QStringList({"0001 Bathroom 10", "0002 Room 20", "0003 Room 21"}));
}

TEST_F(AddingTest, ARunThatCannotBeMadeCreatesNothingAndTheWindowWorksOn) {
    openWindow();
    // A count of 0, an answer beyond 16 bits, a run past 9999, a cancelled name.
    prompt.inputAnswers = {"1", "0", "Bathroom", "1", "70000", "9998", "5", "1", "3", ""};
    for (int i = 0; i < 4; ++i)
        window->addCallPoints(true);
    EXPECT_TRUE(stored().isEmpty());
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text,
              "'70000' is not a whole number from -32768 to 32767. No Call Points were added.");
    EXPECT_TRUE(prompt.messages[1].text.startsWith("Call Point numbers run from 0000 to 9999"));

    prompt.inputAnswers = {"5"};
    window->addCallPoints(false);
    EXPECT_EQ(stored(), QStringList{"0005 <Call Point 0005>"});
}

} // namespace
