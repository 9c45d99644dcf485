#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a signal of the event loop: the handler only writes a byte to a
// pipe, and the loop reads it, so the program ends through its normal shutdown.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
};
