#pragma once

#include "ElapsedSource.h"
#include "HttpHandler.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "LoginLimiter.h"
#include "PasswordCheck.h"
#include "WebSessions.h"
#include "WebSnapshot.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <optional>

class ReportDownload;
class WebToday;

// The browser view's pages, JSON and metrics, read-only: the only requests that are not GET or
// HEAD are the login and the logout. Without a viewing password only this computer is served;
// with one, every browser logs in first (or, for the JSON and metrics, gives the password by
// HTTP Basic authentication), at most five wrong tries a minute from one address.
class WebSite : public QObject, public HttpHandler {
    Q_OBJECT
public:
    struct Sources {
        // A fresh snapshot of the engine; taken only when a page needs it after a change.
        std::function<WebSnapshot()> snapshot;
        // The stored hash of the viewing password; empty when none is set.
        std::function<QString()> password;
        ReportDownload* reports = nullptr;
        WebToday* today = nullptr;
    };

    static constexpr const char* CookieName = "velmora_session";

    WebSite(Sources sources, ElapsedSource elapsed, QObject* parent = nullptr);

    void handle(const HttpRequest& request, HttpReply reply) override;
    // The engine changed: the next page takes a new snapshot.
    void snapshotChanged() {
        m_snapshot.reset();
        m_cards.reset();
    }

private:
    enum class Access { Granted, Refused, NeedsLogin };

    Access access(const HttpRequest& request, const QString& password);
    void route(const HttpRequest& request, HttpReply reply, bool loggedIn);
    void login(const HttpRequest& request, HttpReply reply, const QString& password);
    void basicLogin(const HttpRequest& request, HttpReply reply, const QString& password);
    void downloadReport(const HttpRequest& request, HttpReply reply, bool loggedIn);
    void today(const HttpRequest& request, HttpReply reply, bool loggedIn);
    std::optional<HttpResponse> staticFile(const QString& path) const;
    const WebSnapshot& snapshot();
    // The refreshed part of the Live page, with its tag, made once per change.
    const QPair<QByteArray, QByteArray>& cards();

    Sources m_sources;
    ElapsedSource m_elapsed;
    LoginLimiter m_limiter;
    WebSessions m_sessions;
    PasswordCheck m_check;
    // Basic credentials already checked, by hash, until when: a monitor asks every few seconds
    // and must not cost a key derivation each time.
    QHash<QByteArray, qint64> m_basic;
    QString m_lastPassword;
    std::optional<WebSnapshot> m_snapshot;
    std::optional<QPair<QByteArray, QByteArray>> m_cards;
    // The Today page (with and without the logout) and its JSON, made once per reading of the
    // figures: browsers between two readings get the same bytes.
    QHash<int, QPair<quint64, QByteArray>> m_today;
};
