#pragma once

#include "ElapsedSource.h"

#include <QByteArray>
#include <QHash>

// The logged-in browsers: a random token each, that lapses 12 hours after the login. Only the
// tokens' hashes are kept, and no more than MaxSessions of them.
class WebSessions {
public:
    static constexpr qint64 LifetimeMs = 12LL * 60 * 60 * 1000;
    static constexpr int MaxSessions = 1000;

    explicit WebSessions(ElapsedSource elapsed) : m_elapsed(std::move(elapsed)) {}

    // A new session; the token is what the cookie carries.
    QByteArray open();
    bool isOpen(const QByteArray& token);
    void close(const QByteArray& token);
    // Every session ends (the password changed).
    void closeAll() { m_expiry.clear(); }

private:
    static QByteArray keyOf(const QByteArray& token);

    ElapsedSource m_elapsed;
    QHash<QByteArray, qint64> m_expiry;
};
