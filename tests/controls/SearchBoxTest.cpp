#include "SearchBox.h"
#include "ImportProgress.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(SearchBox, SearchesOnceTheTypingPausesOrAtReturn) {
    SearchBox box(nullptr, 40);
    auto* text = box.findChild<QLineEdit*>("txtSearch");
    auto* timer = box.findChild<QTimer*>("timSearch");
    QSignalSpy searches(&box, &SearchBox::searchRequested);
    EXPECT_FALSE(box.findChild<QComboBox*>("cboSearchCategory")->isVisibleTo(&box));

    QTest::keyClicks(text, "smi");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(searches.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return searches.count() > 0; }, 2000));
    EXPECT_EQ(searches.count(), 1);
    EXPECT_EQ(box.text(), "smi");

    QTest::keyClicks(text, "th");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(searches.count(), 2);
    EXPECT_FALSE(timer->isActive());

    box.clear();
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_FALSE(timer->isActive());

    box.addCategory("Name");
    box.addCategory("Number");
    EXPECT_TRUE(box.findChild<QComboBox*>("cboSearchCategory")->isVisibleTo(&box));
    EXPECT_EQ(box.currentCategory(), 0);
    EXPECT_EQ(box.currentCategoryText(), "Name");
}

TEST(ImportProgress, ShowsALineCountWithoutCancelOnceTheImportTakesLong) {
    QWidget window;
    {
        ImportProgress progress(&window, "Importing Residents");
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        progress.linesRead(10);
        EXPECT_FALSE(progress.isShowing());
        progress.setDelayBeforeShowing(0);
        progress.linesRead(20);
        ASSERT_TRUE(progress.isShowing());
        auto* dialog = window.findChild<QProgressDialog*>("dlgImportProgress");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), "Lines read: 20");
        EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
