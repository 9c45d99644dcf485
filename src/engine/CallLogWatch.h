#pragma once

#include "DebugSink.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class Clock;

// Keeps track of whether the call log is being written. The first write that fails (another
// program holding the database locked, a read-only file, a full disk) makes the log "not
// written", with one debug line naming the cause; the first write that succeeds again makes it
// "written" with one more. The paging never waits on the log: while it fails, a write waits only
// a moment for a lock instead of the usual seconds, so a locked database does not slow the pages.
class CallLogWatch {
public:
    static constexpr int NormalLockWaitMs = 5000;
    static constexpr int FailingLockWaitMs = 100;

    CallLogWatch(const QSqlDatabase& db, const Clock& clock, DebugSink debug);

    // Called with every change of state, with the new state text.
    void setOnChange(std::function<void(const QString& state)> onChange) {
        m_onChange = std::move(onChange);
    }

    // A row of the log was written; inside a batch it counts once the batch is committed.
    void written();
    // databaseMessage: the database's own text of the failure.
    void failed(const QString& databaseMessage);

    // The tick writes its rows in one transaction. Its rows are on the disk only once it is
    // committed, and an empty batch proves nothing about the log.
    void beginBatch();
    void endBatch(bool committed, const QString& databaseMessage = QString());

    bool isWritten() const { return !m_failing; }
    // "Call log: written", "Call log: not written since 14:02:11 - the disk is full".
    QString stateText() const;

    // The cause in the words of the status bar: what the staff or the installer can act on.
    static QString cause(const QString& databaseMessage);

private:
    void setWritten();
    void setLockWait(int milliseconds);

    QSqlDatabase m_db;
    const Clock& m_clock;
    DebugSink m_debug;
    std::function<void(const QString&)> m_onChange;
    bool m_inBatch = false;
    bool m_batchWritten = false;
    bool m_batchFailed = false;
    bool m_failing = false;
    QDateTime m_failingSince;
    QString m_cause;
};
