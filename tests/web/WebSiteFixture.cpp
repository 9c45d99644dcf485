#include "WebSiteFixture.h"

#include "Pbkdf2.h"

WebSiteFixture::WebSiteFixture()
    : site({[this] { return current; }, [this] { return storedPassword; }, &reports, &today},
           [this] { return elapsedMs; }) {
    current.dsdLine = {true, "DSD line: open"};
    current.pagerLine = {false, "Pager line: not connected since 14:02:11"};
    current.callLogState = "Call log: written";
}

void WebSiteFixture::listen(const QHostAddress& address) {
    server.setTimeouts({400, 400, 1000});
    ASSERT_TRUE(server.listen(address, 0));
}

QString WebSiteFixture::cheapHash(const QString& password) {
    const QByteArray salt = "twelve bytes";
    const auto encoding = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    return "$p$1$" + QString::fromLatin1(salt.toBase64(encoding)) + "$" +
           QString::fromLatin1(
               Pbkdf2HmacSha256(password.toLower().toUtf8(), salt, 1, 16).toBase64(encoding));
}

QByteArray WebSiteFixture::logIn(const QByteArray& password) {
    const WebAnswer answer = WebClient::postLogin(port(), password);
    EXPECT_EQ(answer.status, 303);
    return answer.header("set-cookie").split(';').first();
}
