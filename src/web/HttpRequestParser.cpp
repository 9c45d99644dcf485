#include "HttpRequestParser.h"

#include <QUrl>

#include <algorithm>
#include <cctype>

namespace {

constexpr int BadRequest = 400;
constexpr int PayloadTooLarge = 413;
constexpr int HeaderFieldsTooLarge = 431;
constexpr int NotImplemented = 501;
constexpr int VersionNotSupported = 505;

bool isToken(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || QByteArray("!#$%&'*+-.^_`|~").contains(c);
        if (!plain)
            return false;
    }
    return true;
}

// A path that names anything outside the site, or that could be read two ways, is refused
// whole: "..", ".", a backslash or a NUL in any segment, raw or percent-encoded.
bool isSafePath(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.contains(QChar(0)))
        return false;
    for (const QStringView segment : QStringView(path).split(QLatin1Char('/')))
        if (segment == u".." || segment == u".")
            return false;
    return true;
}

// Form and query text: "+" stands for a space before the percent-decoding.
QUrlQuery queryOf(QByteArray text) {
    text.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(text));
}

} // namespace

HttpRequestParser::State HttpRequestParser::feed(const QByteArray& bytes) {
    m_buffer += bytes;
    return parse();
}

HttpRequest HttpRequestParser::take() {
    HttpRequest request = std::move(m_request);
    m_request = HttpRequest();
    m_headComplete = false;
    m_bodyLength = 0;
    return request;
}

HttpRequestParser::State HttpRequestParser::refuse(int status) {
    m_refusal = status;
    m_buffer.clear();
    return State::Refused;
}

HttpRequestParser::State HttpRequestParser::parse() {
    if (m_refusal != 0)
        return State::Refused;
    if (!m_headComplete) {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return m_buffer.size() > MaxRequestBytes ? refuse(HeaderFieldsTooLarge)
                                                     : State::NeedMore;
        if (headEnd + 4 > MaxRequestBytes)
            return refuse(HeaderFieldsTooLarge);
        if (const State head = parseHead(headEnd); head != State::Complete)
            return head;
    }
    if (m_buffer.size() < m_bodyLength)
        return State::NeedMore;
    m_request.body = m_buffer.left(m_bodyLength);
    m_buffer.remove(0, m_bodyLength);
    if (m_request.method == "POST" &&
        m_request.header("content-type").startsWith("application/x-www-form-urlencoded"))
        m_request.query = queryOf(m_request.body);
    return State::Complete;
}

HttpRequestParser::State HttpRequestParser::parseHead(qsizetype headEnd) {
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const qsizetype headBytes = headEnd + 4;
    m_buffer.remove(0, headBytes);
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/'))
        return refuse(BadRequest);
    if (requestLine[2] != "HTTP/1.1" && requestLine[2] != "HTTP/1.0")
        return refuse(VersionNotSupported);
    m_request.method = requestLine[0];
    m_request.target = requestLine[1];
    const qsizetype queryStart = m_request.target.indexOf('?');
    m_request.path = QUrl::fromPercentEncoding(queryStart < 0 ? m_request.target
                                                              : m_request.target.left(queryStart));
    if (!isSafePath(m_request.path))
        return refuse(BadRequest);
    if (queryStart >= 0)
        m_request.query = queryOf(m_request.target.mid(queryStart + 1));
    if (requestLine[2] == "HTTP/1.0")
        m_request.headers.append(qMakePair(QByteArray("connection"), QByteArray("close")));

    QByteArray length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        if (colon <= 0 || !isToken(name))
            return refuse(BadRequest);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding")
            return refuse(NotImplemented);
        if (name == "content-length") {
            if (!length.isEmpty() && length != value)
                return refuse(BadRequest);
            length = value;
        }
        m_request.headers.append(qMakePair(name, value));
    }
    if (!length.isEmpty()) {
        bool ok = false;
        m_bodyLength = length.toLongLong(&ok);
        if (!ok || m_bodyLength < 0 ||
            !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse(BadRequest);
        if (headBytes + m_bodyLength > MaxRequestBytes)
            return refuse(PayloadTooLarge);
    }
    m_headComplete = true;
    return State::Complete;
}
