#pragma once

#include "HttpRequestParser.h"

#include <QObject>
#include <QTimer>

class HttpHandler;
class HttpResponse;
class QTcpSocket;

// One browser's connection: reads one request at a time, hands it to the handler and writes the
// answer, keeping the connection for the next request unless either side wants it closed.
// Nothing a client does can hold it open for ever or make it buffer without bound: the socket's
// read buffer is one request long, a request must arrive within its time, an idle connection is
// closed, and an answer the client does not read is dropped.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    struct Timeouts {
        int requestMs = 10000;
        int idleMs = 15000;
        int writeMs = 30000;
    };

    // Takes the socket over; secure when it is a server-side TLS socket.
    HttpConnection(QTcpSocket* socket, bool secure, HttpHandler& handler, Timeouts timeouts,
                   QObject* parent = nullptr);

    // The answer to the request being handled; closes the connection after it when asked to.
    void respond(const HttpResponse& response);

private:
    enum class Phase { Reading, Handling, Writing };

    void readRequests();
    void timedOut();
    void checkWritten();
    void close();

    QTcpSocket* m_socket;
    bool m_secure;
    HttpHandler& m_handler;
    Timeouts m_timeouts;
    HttpRequestParser m_parser;
    Phase m_phase = Phase::Reading;
    bool m_keepAlive = true;
    bool m_headOnly = false;
    qint64 m_lastPending = -1;
    QTimer m_timer;
};
