#include "WebClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslSocket>
#include <QUrl>

QByteArray WebAnswer::header(const QByteArray& name) const {
    const QList<QByteArray> all = headers(name);
    return all.isEmpty() ? QByteArray() : all.first();
}

QList<QByteArray> WebAnswer::headers(const QByteArray& name) const {
    QList<QByteArray> values;
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            values << line.mid(colon + 1).trimmed();
    }
    return values;
}

namespace {

// True once the answer's head and its Content-Length of body have arrived.
bool complete(const QByteArray& received, WebAnswer& answer) {
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    answer.head = received.left(end);
    answer.status = answer.head.mid(9, 3).toInt();
    const qsizetype length = answer.header("content-length").toLongLong();
    if (received.size() < end + 4 + length)
        return false;
    answer.body = received.mid(end + 4, length);
    return true;
}

} // namespace

namespace WebClient {

WebAnswer exchange(const QHostAddress& address, quint16 port, const QByteArray& request, bool tls,
                   int timeoutMs) {
    QSslSocket socket;
    WebAnswer answer;
    if (tls) {
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.connectToHostEncrypted(address.toString(), port);
    } else {
        socket.connectToHost(address, port);
    }
    bool sent = false;
    QByteArray received;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const bool ready =
            tls ? socket.isEncrypted() : socket.state() == QAbstractSocket::ConnectedState;
        if (!sent && ready) {
            socket.write(request);
            sent = true;
        }
        received += socket.readAll();
        if (complete(received, answer))
            return answer;
        if (sent && socket.state() == QAbstractSocket::UnconnectedState) {
            answer.closed = true;
            return answer;
        }
    }
    return answer;
}

WebAnswer get(quint16 port, const QByteArray& path, const QByteArray& extra) {
    return exchange(QHostAddress::LocalHost, port,
                    "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n" + extra +
                        "Connection: close\r\n\r\n");
}

WebAnswer postLogin(quint16 port, const QByteArray& password, bool tls) {
    const QByteArray body = "password=" + QUrl::toPercentEncoding(password);
    return exchange(QHostAddress::LocalHost, port,
                    "POST /login HTTP/1.1\r\nHost: localhost\r\nContent-Type: "
                    "application/x-www-form-urlencoded\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body,
                    tls);
}

} // namespace WebClient
