#include "EscalationDelayText.h"

QString EscalationDelayText(qint32 escalateAfterMinutes) {
    if (escalateAfterMinutes <= 0)
        return QStringLiteral("paged at once");
    return QStringLiteral("paged after %1 minute%2")
        .arg(escalateAfterMinutes)
        .arg(escalateAfterMinutes == 1 ? "" : "s");
}
