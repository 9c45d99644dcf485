#pragma once

#include "ElapsedSource.h"

#include <QHash>
#include <QHostAddress>
#include <QList>

// Five wrong passwords within a minute from one address, and that address may not try again for
// a minute. It remembers only the last minute's failures, of a bounded number of addresses.
class LoginLimiter {
public:
    static constexpr int MaxFailures = 5;
    static constexpr qint64 WindowMs = 60 * 1000;
    static constexpr int MaxAddresses = 4096;

    explicit LoginLimiter(ElapsedSource elapsed) : m_elapsed(std::move(elapsed)) {}

    bool isRefused(const QHostAddress& address);
    void failed(const QHostAddress& address);
    void succeeded(const QHostAddress& address);

private:
    void forgetOld(qint64 now);

    ElapsedSource m_elapsed;
    QHash<QString, QList<qint64>> m_failures;
    QHash<QString, qint64> m_refusedUntil;
};
