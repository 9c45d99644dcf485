#include "ListenRetry.h"

#include <QTcpServer>

ListenRetry::ListenRetry(QTcpServer& server, DebugSink debug, int intervalMs, QObject* parent)
    : QObject(parent), m_server(server), m_debug(std::move(debug)) {
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (tryOnce())
            m_timer.stop();
    });
}

void ListenRetry::listen(const QHostAddress& address, quint16 port, const QString& where) {
    m_timer.stop();
    m_address = address;
    m_port = port;
    m_where = where;
    if (tryOnce())
        return;
    if (m_debug)
        m_debug(QStringLiteral("Browser view not started on %1: %2; trying again every %3 s")
                    .arg(where, m_server.errorString())
                    .arg(m_timer.interval() / 1000));
    m_timer.start();
}

bool ListenRetry::tryOnce() {
    if (!m_server.listen(m_address, m_port))
        return false;
    if (m_debug)
        m_debug("Browser view on " + m_where);
    return true;
}
