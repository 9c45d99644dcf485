#pragma once

#include "HttpRequest.h"

#include <QByteArray>

// Reads requests out of the bytes of one connection, never holding more than one request's
// worth: a request (head and body together) over MaxRequestBytes is refused as soon as that is
// known, so a client cannot make the program keep an endless request in memory.
class HttpRequestParser {
public:
    static constexpr qsizetype MaxRequestBytes = 64 * 1024;

    enum class State { NeedMore, Complete, Refused };

    // Adds bytes that arrived. Bytes past a complete request wait for the next one.
    State feed(const QByteArray& bytes);
    // After Complete: the request, and the parser ready for the next one.
    HttpRequest take();
    // After Refused: the status to answer with (400, 413, 431, 501, 505).
    int refusal() const { return m_refusal; }
    // True while part of a request has arrived.
    bool hasPartialRequest() const { return !m_buffer.isEmpty() || m_headComplete; }

private:
    State parse();
    State parseHead(qsizetype headEnd);
    State refuse(int status);

    QByteArray m_buffer;
    HttpRequest m_request;
    bool m_headComplete = false;
    qsizetype m_bodyLength = 0;
    int m_refusal = 0;
};
