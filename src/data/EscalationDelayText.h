#pragma once

#include <QString>

// How long a group waits before a call is paged to it, as the pagers window and the group report
// say it: "paged at once", "paged after 1 minute", "paged after 3 minutes".
QString EscalationDelayText(qint32 escalateAfterMinutes);
