#include "WebSite.h"

#include "CallPointFilter.h"
#include "ReportDownload.h"
#include "WebApi.h"
#include "WebPages.h"
#include "WebToday.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

constexpr int Ok = 200;
constexpr int NotModified = 304;
constexpr int BadRequest = 400;
constexpr int Unauthorized = 401;
constexpr int Forbidden = 403;
constexpr int NotFound = 404;
constexpr int MethodNotAllowed = 405;
constexpr int TooManyRequests = 429;
constexpr int InternalError = 500;
constexpr int Unavailable = 503;

const QByteArray Html = "text/html; charset=utf-8";
const QByteArray Json = "application/json";
const QString WrongPassword = QStringLiteral("The password is not right.");
const QString TooManyTries =
    QStringLiteral("Too many wrong passwords from this address: try again in a minute.");
const QString Busy = QStringLiteral("Velmora is busy checking other logins: try again shortly.");

bool isLoopback(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).isLoopback() : address.isLoopback();
}

QByteArray cookieToken(const HttpRequest& request) {
    const QByteArray prefix = QByteArray(WebSite::CookieName) + '=';
    for (const QByteArray& part : request.header("cookie").split(';')) {
        const QByteArray cookie = part.trimmed();
        if (cookie.startsWith(prefix))
            return cookie.mid(prefix.size());
    }
    return {};
}

QByteArray sessionCookie(const QByteArray& token, bool secure, int maxAgeSeconds) {
    QByteArray cookie =
        QByteArray(WebSite::CookieName) + '=' + token +
        "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + QByteArray::number(maxAgeSeconds);
    if (secure)
        cookie += "; Secure";
    return cookie;
}

bool isMachineReadable(const QString& path) {
    return path.startsWith(QLatin1String("/api/")) || path == QLatin1String("/metrics");
}

HttpResponse page(int status, const QByteArray& html) {
    return HttpResponse(status, Html, html);
}

// "2026-12-09T14:02" or "2026-12-09T14:02:11", as a datetime-local field sends it.
QDateTime localTime(const QString& text) {
    for (const char* format : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm"}) {
        const QDateTime time = QDateTime::fromString(text, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QByteArray contentType(const QString& ending) {
    static const QHash<QString, QByteArray> types = {
        {"pdf", "application/pdf"},           {"rtf", "application/rtf"},
        {"txt", "text/plain; charset=utf-8"}, {"xls", "application/vnd.ms-excel"},
        {"htm", "text/html; charset=utf-8"},  {"tif", "image/tiff"}};
    return types.value(ending);
}

} // namespace

WebSite::WebSite(Sources sources, ElapsedSource elapsed, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_elapsed(std::move(elapsed)),
      m_limiter(m_elapsed), m_sessions(m_elapsed) {}

const WebSnapshot& WebSite::snapshot() {
    if (!m_snapshot)
        m_snapshot = m_sources.snapshot();
    return *m_snapshot;
}

const QPair<QByteArray, QByteArray>& WebSite::cards() {
    if (!m_cards) {
        const QByteArray html = WebPages::liveCards(snapshot());
        const QByteArray tag =
            '"' + QCryptographicHash::hash(html, QCryptographicHash::Sha256).toHex().left(32) + '"';
        m_cards = qMakePair(html, tag);
    }
    return *m_cards;
}

std::optional<HttpResponse> WebSite::staticFile(const QString& path) const {
    static const QHash<QString, QByteArray> files = {{"/static/velmora.css", "text/css"},
                                                     {"/static/live.js", "text/javascript"},
                                                     {"/static/reports.js", "text/javascript"}};
    const auto type = files.constFind(path);
    if (type == files.constEnd())
        return std::nullopt;
    QFile file(":/web/" + path.mid(int(qstrlen("/static/"))));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    HttpResponse response(Ok, type.value(), file.readAll());
    response.setHeader("Cache-Control", "no-cache");
    return response;
}

WebSite::Access WebSite::access(const HttpRequest& request, const QString& password) {
    if (password.isEmpty())
        return isLoopback(request.peer) ? Access::Granted : Access::Refused;
    if (m_sessions.isOpen(cookieToken(request)))
        return Access::Granted;
    const QByteArray basic = request.header("authorization");
    if (basic.startsWith("Basic ")) {
        const auto known =
            m_basic.constFind(QCryptographicHash::hash(basic, QCryptographicHash::Sha256));
        if (known != m_basic.constEnd() && known.value() > m_elapsed())
            return Access::Granted;
    }
    return Access::NeedsLogin;
}

void WebSite::handle(const HttpRequest& request, HttpReply reply) {
    const bool reads = request.method == "GET" || request.method == "HEAD";
    const bool logs = request.method == "POST" && (request.path == QLatin1String("/login") ||
                                                   request.path == QLatin1String("/logout"));
    if (!reads && !logs) {
        HttpResponse refusal =
            HttpResponse::text(MethodNotAllowed, "Velmora's browser view only shows.");
        refusal.setHeader("Allow", "GET, HEAD");
        reply.send(refusal);
        return;
    }
    const QString password = m_sources.password();
    // A new password ends every session made with the old one.
    if (password != m_lastPassword) {
        m_sessions.closeAll();
        m_basic.clear();
        m_lastPassword = password;
    }
    const Access access = this->access(request, password);
    if (access == Access::Refused) {
        reply.send(HttpResponse::text(
            Forbidden, "The browser view is open to this computer only until a viewing password "
                       "is set in Velmora's settings."));
        return;
    }
    if (const std::optional<HttpResponse> file = staticFile(request.path)) {
        reply.send(*file);
        return;
    }
    if (request.path == QLatin1String("/login")) {
        login(request, reply, password);
        return;
    }
    if (request.path == QLatin1String("/logout")) {
        m_sessions.close(cookieToken(request));
        HttpResponse response = HttpResponse::redirect("/login");
        response.setHeader("Set-Cookie", sessionCookie("", request.secure, 0));
        reply.send(response);
        return;
    }
    if (access == Access::Granted) {
        route(request, reply, !password.isEmpty());
    } else if (!isMachineReadable(request.path)) {
        reply.send(HttpResponse::redirect("/login"));
    } else if (request.header("authorization").startsWith("Basic ")) {
        basicLogin(request, reply, password);
    } else {
        HttpResponse refusal = HttpResponse::text(Unauthorized, "Log in first.");
        refusal.setHeader("WWW-Authenticate", "Basic realm=\"Velmora\", charset=\"UTF-8\"");
        reply.send(refusal);
    }
}

void WebSite::login(const HttpRequest& request, HttpReply reply, const QString& password) {
    if (password.isEmpty()) {
        reply.send(HttpResponse::redirect("/live"));
        return;
    }
    if (request.method != "POST") {
        reply.send(page(Ok, WebPages::login(QString())));
        return;
    }
    if (m_limiter.isRefused(request.peer)) {
        reply.send(page(TooManyRequests, WebPages::login(TooManyTries)));
        return;
    }
    const QString typed = request.query.queryItemValue("password", QUrl::FullyDecoded);
    const QHostAddress peer = request.peer;
    const bool secure = request.secure;
    const bool started = m_check.start(password, typed, [this, reply, peer, secure](bool right) {
        if (!right) {
            m_limiter.failed(peer);
            reply.send(page(Unauthorized, WebPages::login(WrongPassword)));
            return;
        }
        m_limiter.succeeded(peer);
        HttpResponse response = HttpResponse::redirect("/live");
        response.setHeader("Set-Cookie", sessionCookie(m_sessions.open(), secure,
                                                       int(WebSessions::LifetimeMs / 1000)));
        reply.send(response);
    });
    if (!started)
        reply.send(page(Unavailable, WebPages::login(Busy)));
}

void WebSite::basicLogin(const HttpRequest& request, HttpReply reply, const QString& password) {
    if (m_limiter.isRefused(request.peer)) {
        reply.send(HttpResponse::text(TooManyRequests, TooManyTries.toUtf8()));
        return;
    }
    const QByteArray credentials = request.header("authorization");
    const QByteArray decoded = QByteArray::fromBase64(credentials.mid(6));
    const QString typed = QString::fromUtf8(decoded.mid(decoded.indexOf(':') + 1));
    const bool started =
        m_check.start(password, typed, [this, request, reply, credentials](bool right) {
            if (!right) {
                m_limiter.failed(request.peer);
                HttpResponse refusal = HttpResponse::text(Unauthorized, WrongPassword.toUtf8());
                refusal.setHeader("WWW-Authenticate", "Basic realm=\"Velmora\", charset=\"UTF-8\"");
                reply.send(refusal);
                return;
            }
            m_limiter.succeeded(request.peer);
            m_basic.removeIf(
                [now = m_elapsed()](const auto& known) { return known.value() <= now; });
            if (m_basic.size() < WebSessions::MaxSessions)
                m_basic.insert(QCryptographicHash::hash(credentials, QCryptographicHash::Sha256),
                               m_elapsed() + WebSessions::LifetimeMs);
            route(request, reply, true);
        });
    if (!started)
        reply.send(HttpResponse::text(Unavailable, Busy.toUtf8()));
}

void WebSite::route(const HttpRequest& request, HttpReply reply, bool loggedIn) {
    const QString& path = request.path;
    if (path == QLatin1String("/")) {
        reply.send(HttpResponse::redirect("/live"));
    } else if (path == QLatin1String("/live")) {
        reply.send(page(Ok, WebPages::live(snapshot(), loggedIn)));
    } else if (path == QLatin1String("/live/cards")) {
        const auto& [html, tag] = cards();
        HttpResponse response =
            request.header("if-none-match") == tag ? HttpResponse(NotModified) : page(Ok, html);
        response.setHeader("ETag", tag);
        response.setHeader("Cache-Control", "no-cache");
        reply.send(response);
    } else if (path == QLatin1String("/api/calls")) {
        reply.send(HttpResponse(Ok, Json, WebApi::calls(snapshot())));
    } else if (path == QLatin1String("/api/lines")) {
        reply.send(HttpResponse(Ok, Json, WebApi::lines(snapshot())));
    } else if (path == QLatin1String("/metrics")) {
        reply.send(HttpResponse(Ok, "text/plain; version=0.0.4; charset=utf-8",
                                WebApi::metrics(snapshot())));
    } else if (path == QLatin1String("/today") || path == QLatin1String("/api/today")) {
        today(request, reply, loggedIn);
    } else if (path == QLatin1String("/reports")) {
        reply.send(page(Ok, WebPages::reports(QString(), loggedIn)));
    } else if (path == QLatin1String("/reports/download")) {
        downloadReport(request, reply, loggedIn);
    } else {
        reply.send(HttpResponse::text(NotFound, "There is no such page."));
    }
}

void WebSite::today(const HttpRequest& request, HttpReply reply, bool loggedIn) {
    const bool json = request.path == QLatin1String("/api/today");
    m_sources.today->fetch([this, reply, json, loggedIn](const WebToday::Figures& figures) {
        if (!figures.error.isEmpty()) {
            reply.send(json ? HttpResponse(InternalError, Json, WebApi::today(figures))
                            : page(InternalError, WebPages::today(figures, loggedIn)));
            return;
        }
        QPair<quint64, QByteArray>& made = m_today[int(json) * 2 + int(loggedIn)];
        if (made.first != figures.reading)
            made = {figures.reading,
                    json ? WebApi::today(figures) : WebPages::today(figures, loggedIn)};
        reply.send(json ? HttpResponse(Ok, Json, made.second) : page(Ok, made.second));
    });
}

void WebSite::downloadReport(const HttpRequest& request, HttpReply reply, bool loggedIn) {
    const auto refuse = [&reply, loggedIn](int status, const QString& why) {
        reply.send(page(status, WebPages::reports(why, loggedIn)));
    };
    // The report's name in the form, and the start of its file's name.
    static const QHash<QString, std::pair<ReportDownload::Report, const char*>> reports = {
        {"activity", {ReportDownload::Report::ActivityOverview, "velmora-activity"}},
        {"response", {ReportDownload::Report::ResponseTimes, "velmora-response-times"}},
        {"callpoints", {ReportDownload::Report::CallPoints, "velmora-call-points"}},
        {"callpoints-without-group",
         {ReportDownload::Report::CallPointsWithoutGroup, "velmora-call-points-without-group"}}};
    const auto value = [&request](const char* name) {
        return request.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    };
    const auto chosen = reports.constFind(value("report").isEmpty() ? "activity" : value("report"));
    if (chosen == reports.constEnd())
        return refuse(BadRequest, "Choose one of the reports.");
    ReportDownload::Request wanted{chosen->first, {}, value("format").toLower()};
    if (contentType(wanted.ending).isEmpty())
        return refuse(BadRequest, "Choose one of the six formats.");
    QString fileName = QString::fromLatin1(chosen->second);
    const bool ofAPeriod = wanted.report == ReportDownload::Report::ActivityOverview ||
                           wanted.report == ReportDownload::Report::ResponseTimes;
    if (ofAPeriod) {
        ActivityPeriod& period = wanted.period;
        period.from = localTime(value("from"));
        period.to = localTime(value("to"));
        const CallPointFilter filter(value("callpoints"));
        if (!period.from.isValid() || !period.to.isValid())
            return refuse(BadRequest, "Give the period's first and last day and time.");
        if (period.from > period.to)
            return refuse(BadRequest, "The period's start is after its end.");
        if (!filter.isValid())
            return refuse(BadRequest, filter.error());
        period.callPointCodes = filter.codes();
        fileName += "-" + period.from.toString("yyyy-MM-dd");
    }
    fileName += "." + wanted.ending;
    const QByteArray type = contentType(wanted.ending);
    const bool started = m_sources.reports->start(
        wanted, [reply, type, fileName, loggedIn](const ReportDownload::Result& result) {
            if (!result.made) {
                reply.send(page(InternalError, WebPages::reports(result.error, loggedIn)));
                return;
            }
            HttpResponse response(Ok, type, result.bytes);
            response.setHeader("Content-Disposition",
                               "attachment; filename=\"" + fileName.toLatin1() + '"');
            reply.send(response);
        });
    if (!started)
        refuse(Unavailable, "Another report is being made: try again in a moment.");
}
