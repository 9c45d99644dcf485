#include "WebHost.h"

#include "PagingEngine.h"
#include "WebTls.h"

#include <QSslConfiguration>

#include <algorithm>

namespace {

QHostAddress listenAddress(const QString& text) {
    const QString address = text.trimmed();
    if (address.isEmpty() || address == QLatin1String("0.0.0.0") || address == QLatin1String("*"))
        return QHostAddress::Any;
    return QHostAddress(address);
}

} // namespace

WebHost::WebHost(PagingEngine& engine, const QSqlDatabase& db, DebugSink debug, QObject* parent)
    : QObject(parent), m_engine(engine), m_debug(std::move(debug)), m_reports(db.databaseName()),
      m_today(
          db.databaseName(), [this] { return m_engine.wallTime(); }, monotonicElapsed()),
      m_site({[this] { return WebSnapshot::take(m_engine); },
              [this] {
                  clsSettings& settings = m_engine.settings();
                  return settings.Count() > 0 ? settings.SelectedItem().WebPassword() : QString();
              },
              &m_reports, &m_today},
             monotonicElapsed()),
      m_server(m_site), m_listen(m_server, m_debug) {
    connect(&m_engine, &PagingEngine::tilesChanged, &m_site, &WebSite::snapshotChanged);
    connect(&m_engine, &PagingEngine::lineStateChanged, &m_site, &WebSite::snapshotChanged);
    connect(&m_engine, &PagingEngine::callLogStateChanged, &m_site, &WebSite::snapshotChanged);
    connect(&m_engine, &PagingEngine::alarmBannerChanged, &m_site, &WebSite::snapshotChanged);
    connect(&m_engine, &PagingEngine::settingsReloaded, this, [this] {
        if (m_applied)
            apply();
    });
}

void WebHost::start() {
    apply();
}

WebHost::Config WebHost::config() const {
    Config config;
    clsSettings& settings = m_engine.settings();
    if (settings.Count() == 0) {
        config.address = QStringLiteral("127.0.0.1");
        config.port = 8747;
        return config;
    }
    const clsSettingsItem& item = settings.SelectedItem();
    config.enabled = item.WebEnabled();
    config.address = item.WebAddress();
    config.port = quint16(std::clamp(item.WebPort(), 1, 65535));
    config.certificate = item.WebCertificateFile().trimmed();
    config.key = item.WebKeyFile().trimmed();
    return config;
}

void WebHost::apply() {
    const Config wanted = config();
    if (m_applied && *m_applied == wanted)
        return;
    m_applied = wanted;
    m_listen.stop();
    if (m_server.isListening()) {
        m_server.close();
        debugLine(QStringLiteral("Browser view stopped"));
    }
    if (!wanted.enabled)
        return;
    const bool secure = !wanted.certificate.isEmpty() || !wanted.key.isEmpty();
    // A configured certificate that cannot be used never falls back to plain HTTP: the password
    // would cross the network readable.
    QString why;
    std::optional<QSslConfiguration> tls;
    if (secure) {
        tls = WebTls::configuration(wanted.certificate, wanted.key, why);
        if (!tls) {
            debugLine("Browser view not started: " + why);
            return;
        }
    }
    m_server.setTls(tls);
    m_listen.listen(listenAddress(wanted.address), wanted.port,
                    QStringLiteral("%1://%2:%3/")
                        .arg(secure ? "https" : "http", wanted.address)
                        .arg(wanted.port));
}

void WebHost::debugLine(const QString& text) const {
    if (m_debug)
        m_debug(text);
}
