#pragma once

#include <QString>

// Why a logged page never left the program, as its log row keeps it (at most 50 characters).
namespace PageNotSentReason {
inline const QString Cancelled = QStringLiteral("withdrawn at the cancellation");
inline const QString Watchdog = QStringLiteral("closed by the watchdog");
inline const QString PastTheBound = QStringLiteral("dropped past the bound of the page queue");
inline const QString Restore = QStringLiteral("withdrawn at a restore");
inline const QString ProgramStopped = QStringLiteral("the program stopped");
inline const QString PagerLineDown = QStringLiteral("the pager line went down");
} // namespace PageNotSentReason
