#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>

// A raw HTTP exchange with the server running in this thread: the bytes go out as given, and the
// event loop runs until the answer is complete or the connection closes.
struct WebAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool closed = false;

    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> headers(const QByteArray& name) const;
};

namespace WebClient {

// tls: an HTTPS exchange that trusts any certificate.
WebAnswer exchange(const QHostAddress& address, quint16 port, const QByteArray& request,
                   bool tls = false, int timeoutMs = 5000);
// A GET with optional extra header lines ("Cookie: ...\r\n").
WebAnswer get(quint16 port, const QByteArray& path, const QByteArray& extra = {});
WebAnswer postLogin(quint16 port, const QByteArray& password, bool tls = false);

} // namespace WebClient
