#include "GroupCopyStatus.h"

QString GroupCopyStatus::text() const {
    if (!configured)
        return QStringLiteral("Group: not configured");
    QString result;
    if (waitingCalls == 0) {
        result = cause.isEmpty() ? QStringLiteral("Group: up to date")
                                 : QStringLiteral("Group: no calls waiting");
    } else {
        result = QString("Group: %1 %2 waiting")
                     .arg(waitingCalls)
                     .arg(waitingCalls == 1 ? "call" : "calls");
        if (waitingSince.isValid()) {
            const bool today = !asOf.isValid() || waitingSince.date() == asOf.date();
            result += " since " + waitingSince.toString(today ? "HH:mm" : "d MMM HH:mm");
        }
    }
    if (!cause.isEmpty())
        result += " - " + cause;
    return result;
}
