#include "HttpResponse.h"

namespace {

// No inline script or style, nothing from elsewhere, never inside another site's frame.
const QByteArray ContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

} // namespace

HttpResponse::HttpResponse(int status, QByteArray contentType, QByteArray body)
    : m_status(status), m_body(std::move(body)) {
    if (!contentType.isEmpty())
        setHeader("Content-Type", contentType);
    setHeader("Content-Security-Policy", ContentSecurityPolicy);
    setHeader("X-Content-Type-Options", "nosniff");
    setHeader("X-Frame-Options", "DENY");
    setHeader("Referrer-Policy", "no-referrer");
    setHeader("Cache-Control", "no-store");
}

HttpResponse HttpResponse::text(int status, const QByteArray& text) {
    return HttpResponse(status, "text/plain; charset=utf-8", text + '\n');
}

HttpResponse HttpResponse::redirect(const QByteArray& location) {
    HttpResponse response = text(303, "See " + location);
    response.setHeader("Location", location);
    return response;
}

void HttpResponse::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append({name, value});
}

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray HttpResponse::serialize(bool withBody, bool keepAlive) const {
    QByteArray wire = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason(m_status) + "\r\n";
    for (const auto& [name, value] : m_headers)
        wire += name + ": " + value + "\r\n";
    wire += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    wire += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (withBody)
        wire += m_body;
    return wire;
}

QByteArray HttpResponse::reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}
