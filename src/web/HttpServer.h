#pragma once

#include "HttpConnection.h"

#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class HttpHandler;

// Listens for browsers and gives each connection to an HttpConnection; with a TLS configuration
// every connection is HTTPS. The number of connections is bounded: one more is closed at once.
class HttpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int MaxConnections = 256;

    explicit HttpServer(HttpHandler& handler, QObject* parent = nullptr);

    void setTls(std::optional<QSslConfiguration> configuration) {
        m_tls = std::move(configuration);
    }
    bool isSecure() const { return m_tls.has_value(); }
    void setTimeouts(HttpConnection::Timeouts timeouts) { m_timeouts = timeouts; }
    int connectionCount() const { return m_connections; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    HttpHandler& m_handler;
    std::optional<QSslConfiguration> m_tls;
    HttpConnection::Timeouts m_timeouts;
    int m_connections = 0;
};
