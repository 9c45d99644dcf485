#include "ShellFixture.h"
#include "WidgetInput.h"
#include "frmQueueView.h"

#include <QTreeWidget>

namespace {

class QueueViewTest : public ShellFixture {
protected:
    QueueViewTest() {
        loadWindow();
        view = std::make_unique<frmQueueView>(
            clock, [this](qint64 callId) { engine->removeCall(callId); });
    }
    ~QueueViewTest() override { view.reset(); }

    static QStringList column(const QTreeWidget* list, int index) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(index);
        return texts;
    }

    std::unique_ptr<frmQueueView> view;
};

TEST_F(QueueViewTest, WithoutAQueueItSaysSoAndItRefreshesOnlyWhileOpen) {
    view->refresh();
    EXPECT_EQ(column(view->lvwItems, 0), QStringList{"No Queue Pointer"});
    EXPECT_EQ(view->tmrRefresh.interval(), 1000);
    EXPECT_FALSE(view->tmrRefresh.isActive());
    view->show();
    EXPECT_TRUE(view->tmrRefresh.isActive());
    view->close();
    EXPECT_FALSE(view->tmrRefresh.isActive());
}

TEST_F(QueueViewTest, AnEmptyQueueAndFifoGiveEmptyLists) {
    view->Init(&engine->queue(), &engine->pageFIFO());
    EXPECT_EQ(view->lvwItems->topLevelItemCount(), 0);
    EXPECT_EQ(view->lvwItemsPageQueue->topLevelItemCount(), 0);
}

TEST_F(QueueViewTest, ACallShowsItsAgeAndPressesAndTheFifoEndsWithAnEmptyRow) {
    dsdLine.feed("NN0130\r");
    engine->scan();
    clock.advance(20);
    dsdLine.feed("NN0130\rNN0130\r");
    engine->scan();
    clock.advance(22);
    engine->pagerUnit().SendToPagerQueue("CA123 3 Hello\r");
    engine->pagerUnit().SendToPagerQueue("CA321 3 Hi\r");
    view->Init(&engine->queue(), &engine->pageFIFO());
    EXPECT_EQ(column(view->lvwItems, 0), QStringList{"130"});
    EXPECT_EQ(column(view->lvwItems, 1), QStringList{"42"});
    EXPECT_EQ(column(view->lvwItems, 2), QStringList{"3"});
    EXPECT_EQ(column(view->lvwItemsPageQueue, 0),
              (QStringList{"CA123 3 Hello\r", "CA321 3 Hi\r", ""}));
}

TEST_F(QueueViewTest, BackspaceClosesOnlyASelectedCall) {
    dsdLine.feed("NN0130\r");
    engine->scan();
    view->Init(&engine->queue(), &engine->pageFIFO());
    WidgetInput::key(view->lvwItems, Qt::Key_Backspace);
    EXPECT_FALSE(engine->queue().Item(1).Closed());
    view->lvwItems->setCurrentItem(view->lvwItems->topLevelItem(0));
    WidgetInput::key(view->lvwItems, Qt::Key_Backspace);
    EXPECT_TRUE(engine->queue().Item(1).Closed());
}

} // namespace
