#include "ResidentsFixture.h"

#include "ListUtilities.h"
#include "RememberedValues.h"

#include <QTest>
#include <QTimer>

namespace {

class ResidentsListTest : public ResidentsFixture {
protected:
    ResidentsListTest() {
        addResident("Anne", "Smith");
        addResident("bob", "Jones");
        addResident("Carol", "Smithers");
        addResident("Dan", "Brown");
    }
    void search(const QString& text) {
        QLineEdit* box = field("txtSearch");
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void clickRow(int row) {
        QTreeWidgetItem* item = list()->topLevelItem(row);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(item).center());
    }
};

} // namespace

TEST_F(ResidentsListTest, SearchWaitsForTypingToPauseAndFindsAnyPartInAnyCase) {
    openWindow();
    EXPECT_EQ(rows(), (QStringList{"Anne Smith", "bob Jones", "Carol Smithers", "Dan Brown"}));
    EXPECT_EQ(countText(), "4 residents");

    search("SMITH");
    // Nothing happens while the restart timer runs.
    EXPECT_TRUE(child<QTimer>("timSearch")->isActive());
    EXPECT_EQ(rows().size(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows().size() == 2; }, 2000));
    EXPECT_EQ(rows(), (QStringList{"Anne Smith", "Carol Smithers"}));
    EXPECT_EQ(countText(), "4 residents");
    EXPECT_EQ(selectedRows(), QStringList{"Anne Smith"});
    EXPECT_EQ(field("txtFirstname")->text(), "Anne");

    // Return searches at once; the full name matches across the space.
    search("b JON");
    QTest::keyClick(field("txtSearch"), Qt::Key_Return);
    EXPECT_EQ(rows(), QStringList{"bob Jones"});

    search("nobody");
    QTest::keyClick(field("txtSearch"), Qt::Key_Return);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(field("txtFirstname")->isEnabled());
    EXPECT_EQ(countText(), "4 residents");
}

TEST_F(ResidentsListTest, TheSortLabelSwitchesOrderAndCaptionAndIsRemembered) {
    openWindow();
    auto* sort = child<QLabel>("lblSort");
    EXPECT_EQ(sort->text(), "Firstname Surname");
    clickRow(2);
    QTest::mouseClick(sort, Qt::LeftButton);
    EXPECT_EQ(sort->text(), "Surname, Firstname");
    EXPECT_EQ(rows(), (QStringList{"Brown, Dan", "Jones, bob", "Smith, Anne", "Smithers, Carol"}));
    EXPECT_EQ(RememberedValues::getValue("Remember", "ResidentSortRule", ""), "1");
    // The resident being looked at stays chosen.
    EXPECT_EQ(selectedRows(), QStringList{"Smithers, Carol"});

    window.reset();
    openWindow();
    EXPECT_EQ(child<QLabel>("lblSort")->text(), "Surname, Firstname");
    EXPECT_EQ(rows().first(), "Brown, Dan");
    QTest::mouseClick(child<QLabel>("lblSort"), Qt::LeftButton);
    EXPECT_EQ(rows().first(), "Anne Smith");
    EXPECT_EQ(RememberedValues::getValue("Remember", "ResidentSortRule", ""), "0");
}

TEST_F(ResidentsListTest, AddTwiceSelectsTheSameNewResident) {
    openWindow();
    search("smith");
    QTest::keyClick(field("txtSearch"), Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(selectedRows(), QStringList{"<New resident>"});
    EXPECT_EQ(countText(), "5 residents");
    EXPECT_EQ(field("txtFirstname")->selectedText(), "<New resident>");
    EXPECT_TRUE(field("txtSurname")->isEnabled());

    // The search hides the new resident after a redisplay; Add finds it again all the same.
    QTest::keyClick(field("txtSearch"), Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(rows().count("<New resident>"), 1);
    EXPECT_EQ(selectedRows(), QStringList{"<New resident>"});
}

TEST_F(ResidentsListTest, RemoveAsksThenDeletesEverySelectedRowAndSelectsTheNextOne) {
    openWindow();
    list()->clearSelection();
    list()->topLevelItem(1)->setSelected(true);
    list()->topLevelItem(2)->setSelected(true);
    prompt.yesNoAnswers = {UserPrompt::Answer::No};
    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    QTest::mouseClick(child<QPushButton>("cmdRemove"), Qt::LeftButton);
    ASSERT_EQ(prompt.questions.size(), 1);
    EXPECT_EQ(prompt.questions[0],
              "Residents|Remove the 2 selected residents? This cannot be undone.");
    EXPECT_EQ(stored(), 4);
    QTest::mouseClick(child<QPushButton>("cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{"Anne Smith", "Dan Brown"}));
    EXPECT_EQ(selectedRows(), QStringList{"Dan Brown"});
    EXPECT_EQ(field("txtFirstname")->text(), "Dan");
    EXPECT_EQ(countText(), "2 residents");
    EXPECT_EQ(stored(), 2);

    list()->topLevelItem(1)->setSelected(true);
    QTest::mouseClick(child<QPushButton>("cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(selectedRows(), QStringList{"Anne Smith"});
    EXPECT_EQ(countText(), "1 resident");

    QTest::mouseClick(child<QPushButton>("cmdRemove"), Qt::LeftButton);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(countText(), "0 residents");
    EXPECT_FALSE(field("txtFirstname")->isEnabled());
    EXPECT_EQ(stored(), 0);
}

TEST_F(ResidentsListTest, CtrlASelectsEveryRowAndEmptiesTheDetails) {
    openWindow();
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedRows().size(), 4);
    EXPECT_TRUE(field("txtFirstname")->text().isEmpty());
    EXPECT_FALSE(field("txtFirstname")->isEnabled());
    EXPECT_FALSE(field("txtNOKAddress1")->isEnabled());

    clickRow(3);
    EXPECT_EQ(field("txtFirstname")->text(), "Dan");
    EXPECT_TRUE(field("txtFirstname")->isEnabled());
}
