#include "frmQueueView.h"

#include "Clock.h"
#include "clsPagerQueue.h"
#include "clsQueue.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

frmQueueView::frmQueueView(const Clock& clock, RemoveCall removeCall, QWidget* parent)
    : QWidget(parent, Qt::Window), m_clock(clock), m_removeCall(std::move(removeCall)) {
    setWindowTitle("Queue View");
    resize(520, 420);
    lvwItems = new QTreeWidget;
    lvwItems->setRootIsDecorated(false);
    lvwItems->setHeaderLabels({"Queue item", "Alive for (sec)", "Time called"});
    lvwItems->header()->setSectionResizeMode(QHeaderView::Stretch);
    lvwItems->installEventFilter(this);
    lvwItemsPageQueue = new QTreeWidget;
    lvwItemsPageQueue->setRootIsDecorated(false);
    lvwItemsPageQueue->setHeaderLabels({"Page Queue"});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvwItems, 1);
    layout->addWidget(lvwItemsPageQueue, 1);
    tmrRefresh.setInterval(1000);
    connect(&tmrRefresh, &QTimer::timeout, this, &frmQueueView::refresh);
}

// The view refreshes only while somebody can see it.
void frmQueueView::showEvent(QShowEvent* event) {
    refresh();
    tmrRefresh.start();
    QWidget::showEvent(event);
}

void frmQueueView::hideEvent(QHideEvent* event) {
    tmrRefresh.stop();
    QWidget::hideEvent(event);
}

void frmQueueView::Init(const clsPagerQueue* queue, const clsQueue* pageFIFO) {
    m_queue = queue;
    m_pageFIFO = pageFIFO;
    refresh();
}

void frmQueueView::refresh() {
    lvwItems->clear();
    if (!m_queue) {
        new QTreeWidgetItem(lvwItems, {"No Queue Pointer"});
        return;
    }
    const qint64 nowMs = m_clock.elapsedMs();
    for (int position = 1; position <= m_queue->Count(); ++position) {
        const clsPagerQueueItem& item = m_queue->Item(position);
        auto* row = new QTreeWidgetItem(lvwItems,
                                        {QString::number(item.CallPointNumber()),
                                         QString::number(item.AgeMs(nowMs) / 1000),
                                         QString::number(item.NumberOfTimesCallPointWasCalled())});
        row->setData(0, Qt::UserRole, QString::number(item.TransactionID()) + "k");
        row->setData(0, CallIdRole, item.CallId());
    }
    lvwItemsPageQueue->clear();
    if (!m_pageFIFO)
        return;
    const QString waiting = m_pageFIFO->pokeQueue();
    if (waiting.isEmpty())
        return;
    for (const QString& piece : waiting.split(QLatin1Char(',')))
        new QTreeWidgetItem(lvwItemsPageQueue, {piece});
}

bool frmQueueView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvwItems && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        // Right after a refresh nothing is selected, and then there is nothing to close.
        const QTreeWidgetItem* row = lvwItems->currentItem();
        if (row && row->isSelected() && m_queue)
            m_removeCall(row->data(0, CallIdRole).toLongLong());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
