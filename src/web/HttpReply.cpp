#include "HttpReply.h"

#include "HttpConnection.h"

HttpReply::HttpReply(HttpConnection* connection) : m_connection(connection) {}

void HttpReply::send(const HttpResponse& response) const {
    if (m_connection)
        m_connection->respond(response);
}
