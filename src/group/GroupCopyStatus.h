#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// What the copy to the care group's central database has to say, as the status bar, the
// headless output and the browser's metrics show it. A plain value: copied freely between
// threads and readers.
struct GroupCopyStatus {
    bool configured = false;
    // Calls logged at the home and not yet in the central database.
    int waitingCalls = 0;
    // The start of the oldest waiting call.
    QDateTime waitingSince;
    // Why the copy does not go, in a few words; empty while it works.
    QString cause;
    // When this was found out: the waiting time reads as a time of day on that day.
    QDateTime asOf;

    bool isUpToDate() const { return configured && waitingCalls == 0 && cause.isEmpty(); }
    // "Group: up to date", "Group: 312 calls waiting since 14:02 - connection refused".
    QString text() const;

    bool operator==(const GroupCopyStatus&) const = default;
};

Q_DECLARE_METATYPE(GroupCopyStatus)
