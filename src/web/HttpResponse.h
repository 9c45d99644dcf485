#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// One answer: the status, the headers and the body. Every answer carries the headers that keep a
// browser from running anything but the site's own script files.
class HttpResponse {
public:
    explicit HttpResponse(int status = 200, QByteArray contentType = {}, QByteArray body = {});

    // A short plain-text answer, for refusals.
    static HttpResponse text(int status, const QByteArray& text);
    // 303 to a path of the site.
    static HttpResponse redirect(const QByteArray& location);

    int status() const { return m_status; }
    const QByteArray& body() const { return m_body; }
    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;

    // The bytes on the wire; a HEAD answer leaves the body out but keeps its length.
    QByteArray serialize(bool withBody, bool keepAlive) const;

    static QByteArray reason(int status);

private:
    int m_status;
    QByteArray m_body;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};
