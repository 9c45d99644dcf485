#include "WebSessions.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

QByteArray WebSessions::keyOf(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

QByteArray WebSessions::open() {
    const qint64 now = m_elapsed();
    m_expiry.removeIf([now](const auto& session) { return session.value() <= now; });
    if (m_expiry.size() >= MaxSessions) {
        const auto oldest = std::min_element(m_expiry.begin(), m_expiry.end());
        m_expiry.erase(oldest);
    }
    quint32 random[8];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray token =
        QByteArray(reinterpret_cast<const char*>(random), sizeof random)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    m_expiry.insert(keyOf(token), now + LifetimeMs);
    return token;
}

bool WebSessions::isOpen(const QByteArray& token) {
    if (token.isEmpty())
        return false;
    const auto it = m_expiry.constFind(keyOf(token));
    if (it == m_expiry.constEnd())
        return false;
    if (it.value() <= m_elapsed()) {
        m_expiry.remove(keyOf(token));
        return false;
    }
    return true;
}

void WebSessions::close(const QByteArray& token) {
    m_expiry.remove(keyOf(token));
}
