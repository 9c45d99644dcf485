#pragma once

#include <QSslConfiguration>
#include <QString>

#include <optional>

// The HTTPS configuration of the browser view from its certificate and key files (PEM; the key
// RSA or EC, unencrypted). None, with the reason in `why`, when either is missing or unreadable.
namespace WebTls {

std::optional<QSslConfiguration> configuration(const QString& certificateFile,
                                               const QString& keyFile, QString& why);

} // namespace WebTls
