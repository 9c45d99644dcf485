// The browser view over real sockets: what it refuses, what it escapes, who it lets in.
#include "HttpRequestParser.h"
#include "WebSiteFixture.h"
#include "WebTls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using WebSiteTest = WebSiteFixture;

QHostAddress outsideAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    return {};
}

TEST_F(WebSiteTest, RefusesOversizedRequestsTraversalsUnknownPathsAndWrites) {
    listen();
    const QByteArray big(HttpRequestParser::MaxRequestBytes, 'x');
    EXPECT_EQ(WebClient::exchange(QHostAddress::LocalHost, port(),
                                  "POST /login HTTP/1.1\r\nContent-Length: 70000\r\n\r\n")
                  .status,
              413);
    EXPECT_EQ(WebClient::exchange(QHostAddress::LocalHost, port(),
                                  "GET /live HTTP/1.1\r\nX-Filler: " + big + "\r\n\r\n")
                  .status,
              431);
    for (const QByteArray path : {"/static/../../etc/passwd", "/static/%2e%2e/%2e%2e/etc/passwd",
                                  "/static/..%2fvelmora.css", "/static/.\\velmora.css"})
        EXPECT_EQ(WebClient::get(port(), path).status, 400) << path.constData();
    EXPECT_EQ(WebClient::get(port(), "/etc/passwd").status, 404);
    const WebAnswer put = WebClient::exchange(QHostAddress::LocalHost, port(),
                                              "PUT /live HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(put.status, 405);
    EXPECT_EQ(put.header("allow"), "GET, HEAD");
    EXPECT_EQ(WebClient::exchange(QHostAddress::LocalHost, port(),
                                  "GET /live HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                  .status,
              501);

    // Still serving after every refusal, with a policy that allows no inline script.
    const WebAnswer live = WebClient::get(port(), "/live");
    EXPECT_EQ(live.status, 200);
    EXPECT_THAT(live.header("content-security-policy").toStdString(),
                HasSubstr("script-src 'self'"));
    EXPECT_THAT(live.header("content-security-policy").toStdString(), Not(HasSubstr("unsafe")));
    EXPECT_EQ(WebClient::get(port(), "/static/live.js").status, 200);
}

TEST_F(WebSiteTest, ShowsEveryTextOfTheHomeAsTypedAndNeverRunsIt) {
    listen();
    const QString name = "<script>alert(1)</script>";
    current.calls.push_back({"0130", "Respond to Room 12: " + name, "Night staff & \"day\"",
                             "Last paged 14:02:11", "0:35", false});
    current.callLogState = "Call log: not written since 14:02:11 - " + name;
    current.alarm = {
        true, "Room 12: " + name + " is calling and no pager can be reached", "", {}, false};

    for (const QByteArray path : {"/live", "/live/cards"}) {
        const std::string body = WebClient::get(port(), path).body.toStdString();
        EXPECT_THAT(body, HasSubstr("Respond to Room 12: &lt;script&gt;alert(1)&lt;/script&gt;"));
        EXPECT_THAT(body, HasSubstr("Night staff &amp; &quot;day&quot;"));
        EXPECT_THAT(body, HasSubstr("Room 12: &lt;script&gt;alert(1)&lt;/script&gt; is calling"));
        EXPECT_THAT(body, Not(HasSubstr("<script>alert")));
    }
    const QJsonObject call = QJsonDocument::fromJson(WebClient::get(port(), "/api/calls").body)
                                 .object()["calls"][0]
                                 .toObject();
    EXPECT_EQ(call["message"].toString(), "Respond to Room 12: " + name);
    EXPECT_EQ(call["runningTime"].toString(), "0:35");
    // Every page's script is a file of the site: none is inline.
    for (const QByteArray path : {"/live", "/reports", "/login"})
        EXPECT_THAT(WebClient::get(port(), path).body.toStdString(), Not(HasSubstr("<script>")));
}

TEST_F(WebSiteTest, AllowsFiveWrongPasswordsAMinuteThenRefusesTheAddressForAMinute) {
    storedPassword = cheapHash("Rosemary");
    listen();
    EXPECT_EQ(WebClient::get(port(), "/live").header("location"), "/login");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(WebClient::postLogin(port(), "thyme").status, 401) << i;
    EXPECT_EQ(WebClient::postLogin(port(), "Rosemary").status, 429);
    elapsedMs += 59 * 1000;
    EXPECT_EQ(WebClient::postLogin(port(), "Rosemary").status, 429);
    elapsedMs += 2 * 1000;

    const WebAnswer login = WebClient::postLogin(port(), "rosemary");
    ASSERT_EQ(login.status, 303);
    const QByteArray cookie = login.header("set-cookie");
    EXPECT_THAT(cookie.toStdString(), HasSubstr("; HttpOnly"));
    EXPECT_THAT(cookie.toStdString(), HasSubstr("; SameSite=Strict"));
    EXPECT_THAT(cookie.toStdString(), HasSubstr("; Max-Age=43200"));
    EXPECT_THAT(cookie.toStdString(), Not(HasSubstr("Secure")));
    const QByteArray session = "Cookie: " + cookie.split(';').first() + "\r\n";
    EXPECT_EQ(WebClient::get(port(), "/live", session).status, 200);
    EXPECT_EQ(WebClient::get(port(), "/api/lines", session).status, 200);

    // Twelve hours after the login the session has lapsed; a new password ends it at once.
    elapsedMs += 12LL * 60 * 60 * 1000;
    EXPECT_EQ(WebClient::get(port(), "/live", session).status, 303);
    const QByteArray second = "Cookie: " + logIn("Rosemary") + "\r\n";
    EXPECT_EQ(WebClient::get(port(), "/live", second).status, 200);
    storedPassword = cheapHash("Sage");
    EXPECT_EQ(WebClient::get(port(), "/live", second).status, 303);
}

TEST_F(WebSiteTest, ServesAClientOutsideLoopbackOnlyWithAPasswordAndAfterLogin) {
    const QHostAddress outside = outsideAddress();
    if (outside.isNull())
        GTEST_SKIP() << "This machine has no address outside loopback";
    listen(QHostAddress::Any);
    const auto fromOutside = [&](const QByteArray& path, const QByteArray& extra = {}) {
        return WebClient::exchange(
            outside, port(), "GET " + path + " HTTP/1.1\r\n" + extra + "Connection: close\r\n\r\n");
    };
    EXPECT_EQ(fromOutside("/live").status, 403);
    EXPECT_EQ(fromOutside("/metrics").status, 403);
    EXPECT_EQ(WebClient::get(port(), "/live").status, 200);

    storedPassword = cheapHash("Rosemary");
    EXPECT_EQ(fromOutside("/live").header("location"), "/login");
    const WebAnswer api = fromOutside("/api/calls");
    EXPECT_EQ(api.status, 401);
    EXPECT_THAT(api.header("www-authenticate").toStdString(), HasSubstr("Basic"));
    EXPECT_EQ(
        fromOutside("/metrics", "Authorization: Basic " + QByteArray(":thyme").toBase64() + "\r\n")
            .status,
        401);
    const QByteArray basic =
        "Authorization: Basic " + QByteArray("monitor:Rosemary").toBase64() + "\r\n";
    const WebAnswer metrics = fromOutside("/metrics", basic);
    EXPECT_EQ(metrics.status, 200);
    EXPECT_THAT(metrics.body.toStdString(), HasSubstr("velmora_line_up{line=\"dsd\"} 1\n"));
    EXPECT_THAT(metrics.body.toStdString(), HasSubstr("velmora_line_up{line=\"pager\"} 0\n"));
    // Loopback logs in too once there is a password.
    EXPECT_EQ(WebClient::get(port(), "/live").status, 303);
}

TEST_F(WebSiteTest, DropsAClientThatSendsTooSlowlyAndAnswersOthersMeanwhile) {
    listen();
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(slow.waitForConnected(2000));
    slow.write("GET /live HTTP/1.1\r\nHost: loc");
    slow.flush();
    EXPECT_EQ(WebClient::get(port(), "/api/lines").status, 200);
    QByteArray answer;
    QElapsedTimer elapsed;
    elapsed.start();
    while (slow.state() == QAbstractSocket::ConnectedState && elapsed.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        answer += slow.readAll();
    }
    answer += slow.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 408")) << answer.constData();
    EXPECT_NE(slow.state(), QAbstractSocket::ConnectedState);
}

TEST_F(WebSiteTest, TheLivePageAndTheJsonCarryTheBannerAndTheTilesLines) {
    listen();
    current.calls.push_back({"0130", "Respond to Room 12",
                             "Paged group 'Day staff': \rEscalated to 'Nurses' after 5:00: ",
                             "Last paged 14:07:11", "5:02", false});
    const QJsonObject quiet = QJsonDocument::fromJson(WebClient::get(port(), "/api/calls").body)
                                  .object()["alarm"]
                                  .toObject();
    EXPECT_FALSE(quiet["raised"].toBool());
    EXPECT_TRUE(quiet["since"].isNull());
    EXPECT_THAT(WebClient::get(port(), "/live/cards").body.toStdString(),
                Not(HasSubstr("class=\"alarm")));
    EXPECT_THAT(WebClient::get(port(), "/metrics").body.toStdString(),
                HasSubstr("\nvelmora_alarm_raised 0\n"));

    current.alarm = {true,
                     "Room 12 is calling and no pager can be reached: the pager line is down "
                     "since 14:02",
                     "the pager line is down since 14:02", QDateTime(QDate(2026, 12, 9), {14, 2}),
                     false};
    site.snapshotChanged();
    const std::string cards = WebClient::get(port(), "/live/cards").body.toStdString();
    EXPECT_THAT(cards, HasSubstr("<p class=\"alarm\" role=\"alert\">Room 12 is calling and no "
                                 "pager can be reached: the pager line is down since 14:02</p>"));
    // One line for each group, as on the tile.
    EXPECT_THAT(cards, HasSubstr("Paged group 'Day staff': <br>Escalated to 'Nurses' after 5:00"));
    const QJsonObject alarm = QJsonDocument::fromJson(WebClient::get(port(), "/api/calls").body)
                                  .object()["alarm"]
                                  .toObject();
    EXPECT_TRUE(alarm["raised"].toBool());
    EXPECT_EQ(alarm["reason"].toString(), "the pager line is down since 14:02");
    EXPECT_EQ(alarm["since"].toString(), "2026-12-09T14:02:00");
    EXPECT_FALSE(alarm["acknowledged"].toBool());
    EXPECT_THAT(WebClient::get(port(), "/metrics").body.toStdString(),
                HasSubstr("\nvelmora_alarm_raised 1\n"));

    current.alarm.acknowledged = true;
    site.snapshotChanged();
    EXPECT_THAT(WebClient::get(port(), "/live/cards").body.toStdString(),
                HasSubstr("<p class=\"alarm acknowledged\""));
}

TEST_F(WebSiteTest, AnswersAnUnchangedLivePageWithNotModified) {
    listen();
    const WebAnswer first = WebClient::get(port(), "/live/cards");
    const QByteArray tag = first.header("etag");
    ASSERT_FALSE(tag.isEmpty());
    EXPECT_EQ(WebClient::get(port(), "/live/cards", "If-None-Match: " + tag + "\r\n").status, 304);
    current.calls.push_back({"0130", "Respond to Room 12", "Night staff", "", "0:01", false});
    site.snapshotChanged();
    const WebAnswer changed =
        WebClient::get(port(), "/live/cards", "If-None-Match: " + tag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_THAT(changed.body.toStdString(), HasSubstr("Respond to Room 12"));
}

} // namespace

namespace {

// An EC certificate and key made for the test by Debian's openssl.
bool makeCertificate(const QString& certificate, const QString& key) {
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                              "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                              "/CN=localhost", "-keyout", key, "-out", certificate});
    return openssl.waitForFinished(20000) && openssl.exitCode() == 0;
}

TEST_F(WebSiteTest, OverHttpsTheSessionCookieIsSecureAndABadCertificateIsRefused) {
    QTemporaryDir folder;
    const QString certificate = folder.filePath("velmora.crt");
    const QString key = folder.filePath("velmora.key");
    ASSERT_TRUE(makeCertificate(certificate, key));
    QString why;
    EXPECT_FALSE(WebTls::configuration(certificate, QString(), why));
    EXPECT_EQ(why, "HTTPS needs both a certificate file and a key file");
    EXPECT_FALSE(WebTls::configuration(certificate, certificate, why));
    EXPECT_EQ(why, "the certificate or the key is not in the PEM format");
    const std::optional<QSslConfiguration> tls = WebTls::configuration(certificate, key, why);
    ASSERT_TRUE(tls);
    server.setTls(tls);
    storedPassword = cheapHash("Rosemary");
    listen();

    const WebAnswer login = WebClient::postLogin(port(), "Rosemary", true);
    ASSERT_EQ(login.status, 303);
    EXPECT_THAT(login.header("set-cookie").toStdString(), HasSubstr("; Secure"));
    const QByteArray session = login.header("set-cookie").split(';').first();
    const WebAnswer calls = WebClient::exchange(
        QHostAddress::LocalHost, port(),
        "GET /api/calls HTTP/1.1\r\nCookie: " + session + "\r\nConnection: close\r\n\r\n", true);
    EXPECT_EQ(calls.status, 200);
    // Plain HTTP on the HTTPS port gets nothing.
    EXPECT_EQ(WebClient::get(port(), "/live").status, 0);
}

} // namespace
