#include "WebTls.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

namespace WebTls {

std::optional<QSslConfiguration> configuration(const QString& certificateFile,
                                               const QString& keyFile, QString& why) {
    if (certificateFile.isEmpty() || keyFile.isEmpty()) {
        why = QStringLiteral("HTTPS needs both a certificate file and a key file");
        return std::nullopt;
    }
    QFile certificate(certificateFile);
    QFile key(keyFile);
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("the certificate or the key file could not be read");
        return std::nullopt;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certificate.readAll());
    const QByteArray keyText = key.readAll();
    QSslKey privateKey;
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec})
        if (privateKey.isNull())
            privateKey = QSslKey(keyText, algorithm);
    if (chain.isEmpty() || privateKey.isNull()) {
        why = QStringLiteral("the certificate or the key is not in the PEM format");
        return std::nullopt;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(privateKey);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    return tls;
}

} // namespace WebTls
