#include "CallLogWatch.h"

#include "Clock.h"
#include "Database.h"

#include <exception>

namespace {
const QString UnknownCause = QStringLiteral("the database refuses to write");
}

CallLogWatch::CallLogWatch(const QSqlDatabase& db, const Clock& clock, DebugSink debug)
    : m_db(db), m_clock(clock), m_debug(std::move(debug)) {}

void CallLogWatch::written() {
    if (m_inBatch)
        m_batchWritten = true;
    else
        setWritten();
}

void CallLogWatch::beginBatch() {
    m_inBatch = true;
    m_batchWritten = false;
    m_batchFailed = false;
}

void CallLogWatch::endBatch(bool committed, const QString& databaseMessage) {
    m_inBatch = false;
    if (!committed)
        failed(databaseMessage);
    else if (m_batchWritten && !m_batchFailed)
        setWritten();
}

void CallLogWatch::setWritten() {
    if (!m_failing)
        return;
    m_failing = false;
    setLockWait(NormalLockWaitMs);
    if (m_debug)
        m_debug(QStringLiteral("The call log is written again (not written since %1)")
                    .arg(m_failingSince.toString(QStringLiteral("HH:mm:ss"))));
    if (m_onChange)
        m_onChange(stateText());
}

void CallLogWatch::failed(const QString& databaseMessage) {
    if (m_inBatch)
        m_batchFailed = true;
    const QString cause = CallLogWatch::cause(databaseMessage);
    // A failure that follows from the first (a commit after a refused row) names no new cause.
    if (m_failing && (cause == m_cause || cause == UnknownCause))
        return;
    if (!m_failing) {
        m_failingSince = m_clock.now();
        setLockWait(FailingLockWaitMs);
    }
    m_failing = true;
    m_cause = cause;
    if (m_debug)
        m_debug(
            QStringLiteral("The call log cannot be written: %1 (%2)").arg(cause, databaseMessage));
    if (m_onChange)
        m_onChange(stateText());
}

QString CallLogWatch::stateText() const {
    if (!m_failing)
        return QStringLiteral("Call log: written");
    return QStringLiteral("Call log: not written since %1 - %2")
        .arg(m_failingSince.toString(QStringLiteral("HH:mm:ss")), m_cause);
}

QString CallLogWatch::cause(const QString& databaseMessage) {
    const QString text = databaseMessage.toLower();
    if (text.contains(QLatin1String("locked")) || text.contains(QLatin1String("busy")))
        return QStringLiteral("another program holds the database locked");
    if (text.contains(QLatin1String("readonly")) || text.contains(QLatin1String("read-only")) ||
        text.contains(QLatin1String("read only")))
        return QStringLiteral("the database file is read-only");
    if (text.contains(QLatin1String("full")))
        return QStringLiteral("the disk is full");
    return UnknownCause;
}

void CallLogWatch::setLockWait(int milliseconds) {
    try {
        Database::execute(m_db, QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
    } catch (const std::exception& e) {
        if (m_debug)
            m_debug(QStringLiteral("The wait for a locked database stays as it was: %1")
                        .arg(QString::fromUtf8(e.what())));
    }
}
