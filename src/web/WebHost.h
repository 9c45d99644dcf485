#pragma once

#include "DebugSink.h"
#include "HttpServer.h"
#include "ListenRetry.h"
#include "ReportDownload.h"
#include "WebSite.h"
#include "WebToday.h"

#include <QObject>
#include <QSqlDatabase>

#include <optional>

class PagingEngine;

// The browser view of a running engine, in the windowed program and the headless host alike:
// listens where the settings say, and follows them whenever the engine reads them again. A
// browser view that cannot start (a port in use, an unreadable certificate) is a debug line; the
// paging goes on regardless, and a taken port is tried again until it is free.
class WebHost : public QObject {
    Q_OBJECT
public:
    WebHost(PagingEngine& engine, const QSqlDatabase& db, DebugSink debug,
            QObject* parent = nullptr);

    // Starts listening as the settings say; after that the settings are followed.
    void start();
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

private:
    struct Config {
        bool enabled = true;
        QString address;
        quint16 port = 0;
        QString certificate;
        QString key;
        bool operator==(const Config&) const = default;
    };

    Config config() const;
    void apply();
    void debugLine(const QString& text) const;

    PagingEngine& m_engine;
    DebugSink m_debug;
    ReportDownload m_reports;
    WebToday m_today;
    WebSite m_site;
    HttpServer m_server;
    ListenRetry m_listen;
    std::optional<Config> m_applied;
};
