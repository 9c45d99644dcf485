#include "LoginLimiter.h"

namespace {

// One client, whichever way its address is written (an IPv4 client on an IPv6 socket).
QString keyOf(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

void LoginLimiter::forgetOld(qint64 now) {
    for (auto it = m_refusedUntil.begin(); it != m_refusedUntil.end();)
        it = it.value() <= now ? m_refusedUntil.erase(it) : std::next(it);
    for (auto it = m_failures.begin(); it != m_failures.end();) {
        QList<qint64>& times = it.value();
        times.removeIf([now](qint64 time) { return now - time >= WindowMs; });
        it = times.isEmpty() ? m_failures.erase(it) : std::next(it);
    }
}

bool LoginLimiter::isRefused(const QHostAddress& address) {
    const qint64 now = m_elapsed();
    forgetOld(now);
    return m_refusedUntil.contains(keyOf(address));
}

void LoginLimiter::failed(const QHostAddress& address) {
    const qint64 now = m_elapsed();
    forgetOld(now);
    const QString key = keyOf(address);
    // Under a flood of addresses the oldest are forgotten first; each still meets the limit.
    if (!m_failures.contains(key) && m_failures.size() >= MaxAddresses)
        m_failures.erase(m_failures.begin());
    QList<qint64>& times = m_failures[key];
    times.append(now);
    if (times.size() >= MaxFailures) {
        m_refusedUntil.insert(key, now + WindowMs);
        m_failures.remove(key);
    }
}

void LoginLimiter::succeeded(const QHostAddress& address) {
    m_failures.remove(keyOf(address));
}
