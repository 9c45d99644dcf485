#pragma once

#include <QPointer>

class HttpConnection;
class HttpResponse;

// The way back to the connection a request came on. A connection that has gone (the browser
// closed it, a timeout) simply takes no answer.
class HttpReply {
public:
    explicit HttpReply(HttpConnection* connection);
    void send(const HttpResponse& response) const;

private:
    QPointer<HttpConnection> m_connection;
};
