#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class Clock;
class QTreeWidget;
class clsPagerQueue;
class clsQueue;

// The technician's view of the engine: the calls of the pager queue and the commands waiting in
// the page FIFO, rebuilt every second. Backspace on a call closes it as a cancel would.
class frmQueueView : public QWidget {
    Q_OBJECT
public:
    // Closes the call of the row, by its ID, as the call point's cancel would.
    using RemoveCall = std::function<void(qint64 callId)>;
    // The item data role of a row's call ID.
    static constexpr int CallIdRole = Qt::UserRole + 1;

    frmQueueView(const Clock& clock, RemoveCall removeCall, QWidget* parent = nullptr);

    void Init(const clsPagerQueue* queue, const clsQueue* pageFIFO);
    void refresh();

    QTreeWidget* lvwItems = nullptr;
    QTreeWidget* lvwItemsPageQueue = nullptr;
    QTimer tmrRefresh;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const Clock& m_clock;
    RemoveCall m_removeCall;
    const clsPagerQueue* m_queue = nullptr;
    const clsQueue* m_pageFIFO = nullptr;
};
