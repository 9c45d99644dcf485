#include "HttpConnection.h"

#include "HttpHandler.h"
#include "HttpResponse.h"

#include <QSslSocket>

namespace {

qint64 pendingBytes(QTcpSocket* socket) {
    qint64 pending = socket->bytesToWrite();
    if (auto* tls = qobject_cast<QSslSocket*>(socket))
        pending += tls->encryptedBytesToWrite();
    return pending;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, bool secure, HttpHandler& handler,
                               Timeouts timeouts, QObject* parent)
    : QObject(parent), m_socket(socket), m_secure(secure), m_handler(handler),
      m_timeouts(timeouts) {
    m_socket->setParent(this);
    m_socket->setReadBufferSize(HttpRequestParser::MaxRequestBytes);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::checkWritten);
    if (auto* tls = qobject_cast<QSslSocket*>(m_socket))
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::checkWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            deleteLater();
    });
    // The first request, TLS handshake included, must come within the request time.
    m_timer.start(m_timeouts.requestMs);
}

void HttpConnection::readRequests() {
    if (m_phase != Phase::Reading)
        return;
    const bool wasPartial = m_parser.hasPartialRequest();
    const HttpRequestParser::State state = m_parser.feed(m_socket->readAll());
    if (state == HttpRequestParser::State::Refused) {
        m_keepAlive = false;
        m_phase = Phase::Handling;
        respond(HttpResponse::text(m_parser.refusal(), HttpResponse::reason(m_parser.refusal())));
        return;
    }
    if (state == HttpRequestParser::State::NeedMore) {
        if (!wasPartial && m_parser.hasPartialRequest())
            m_timer.start(m_timeouts.requestMs);
        return;
    }
    m_timer.stop();
    HttpRequest request = m_parser.take();
    request.peer = m_socket->peerAddress();
    request.secure = m_secure;
    m_keepAlive = request.header("connection").toLower() != "close";
    m_headOnly = request.method == "HEAD";
    m_phase = Phase::Handling;
    m_handler.handle(request, HttpReply(this));
}

void HttpConnection::respond(const HttpResponse& response) {
    if (m_phase != Phase::Handling)
        return;
    m_phase = Phase::Writing;
    m_socket->write(response.serialize(!m_headOnly, m_keepAlive));
    m_lastPending = -1;
    m_timer.start(m_timeouts.writeMs);
    checkWritten();
}

void HttpConnection::checkWritten() {
    if (m_phase != Phase::Writing || pendingBytes(m_socket) > 0)
        return;
    if (!m_keepAlive) {
        close();
        return;
    }
    m_phase = Phase::Reading;
    m_timer.start(m_timeouts.idleMs);
    // A request that came while this one was answered is already waiting.
    if (m_socket->bytesAvailable() > 0 || m_parser.hasPartialRequest())
        QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

void HttpConnection::timedOut() {
    if (m_phase == Phase::Writing) {
        // A client that takes nothing of the answer in the write time is dropped.
        const qint64 pending = pendingBytes(m_socket);
        if (pending > 0 && pending != m_lastPending) {
            m_lastPending = pending;
            m_timer.start(m_timeouts.writeMs);
            return;
        }
        m_socket->abort();
        deleteLater();
        return;
    }
    if (m_phase == Phase::Reading && m_parser.hasPartialRequest()) {
        m_keepAlive = false;
        m_phase = Phase::Handling;
        respond(HttpResponse::text(408, HttpResponse::reason(408)));
        return;
    }
    close();
}

void HttpConnection::close() {
    m_timer.stop();
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}
