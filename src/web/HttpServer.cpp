#include "HttpServer.h"

#include <QSslSocket>

HttpServer::HttpServer(HttpHandler& handler, QObject* parent)
    : QTcpServer(parent), m_handler(handler) {}

void HttpServer::incomingConnection(qintptr descriptor) {
    QTcpSocket* socket = m_tls ? new QSslSocket : new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor) || m_connections >= MaxConnections) {
        socket->abort();
        delete socket;
        return;
    }
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        tls->setSslConfiguration(*m_tls);
        tls->startServerEncryption();
    }
    auto* connection = new HttpConnection(socket, m_tls.has_value(), m_handler, m_timeouts, this);
    ++m_connections;
    connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
}
