#pragma once

#include "DebugSink.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpServer;

// Listens where the settings say and, when the port is taken (a second copy still closing,
// another program), tries again every half minute until it is free: the browser view then comes
// up by itself. One debug line says it could not start and one that it did, never one per try.
class ListenRetry : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 30 * 1000;

    ListenRetry(QTcpServer& server, DebugSink debug, int intervalMs = IntervalMs,
                QObject* parent = nullptr);

    // where: how the debug lines name the address ("http://127.0.0.1:8747/").
    void listen(const QHostAddress& address, quint16 port, const QString& where);
    // No more tries until the next listen().
    void stop() { m_timer.stop(); }
    bool isTrying() const { return m_timer.isActive(); }

private:
    bool tryOnce();

    QTcpServer& m_server;
    DebugSink m_debug;
    QTimer m_timer;
    QHostAddress m_address;
    quint16 m_port = 0;
    QString m_where;
};
