#include "PagingDue.h"

#include "clsPagerQueueItem.h"

namespace {
constexpr qint64 MsPerMinute = 60 * 1000;
} // namespace

qint64 PagingDue::openSeconds(const clsPagerQueueItem& item, qint64 nowMs) {
    return item.AgeMs(nowMs) / 1000;
}

PagingDue::Result PagingDue::check(clsPagerQueueItem& item, const Rules& rules, bool eligible,
                                   qint64 nowMs) {
    if (rules.escalateAfterMinutes <= 0 || item.IsCustomPage()) {
        const bool due = eligible && item.secondsSinceLastPage(rules.groupId, rules.pageInterval,
                                                               nowMs) >= rules.pageInterval;
        return due ? Result::Due : Result::NotDue;
    }
    if (item.EscalationMissed(rules.groupId))
        return Result::NotDue;
    if (const std::optional<qint64> first = item.EscalatedAtMs(rules.groupId)) {
        const qint64 paged = item.NumberOfTimesPaged(rules.groupId);
        const qint64 sinceDue = nowMs / 1000 - *first / 1000 - (paged - 1) * rules.pageInterval;
        return eligible && sinceDue >= rules.pageInterval ? Result::Escalation : Result::NotDue;
    }
    // Counted from the call's own start, also for a call resumed after a restart.
    if (item.AgeMs(nowMs) < qint64(rules.escalateAfterMinutes) * MsPerMinute)
        return Result::NotDue;
    if (!eligible) {
        item.setEscalationMissed(rules.groupId);
        return Result::NotDue;
    }
    item.setEscalatedAtMs(rules.groupId, nowMs);
    return Result::Escalation;
}
