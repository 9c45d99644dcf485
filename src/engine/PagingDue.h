#pragma once

#include <QtGlobal>

class clsPagerQueueItem;

// Whether a group is due for a call now (its limit is counted per pager by the tick). A group
// without a delay is paged at the first tick and then at its interval. A group with an
// escalation delay is paged only once the call has been open that long, its repeats following its
// own interval from that first page; when the moment comes while the group cannot be paged (out
// of schedule, not linked), that step is passed for the call and the group is not paged later by
// surprise. Pages typed by staff go to their group at once, whatever its delay.
class PagingDue {
public:
    struct Rules {
        qint32 groupId = 0;
        qint64 pageInterval = 60;
        qint32 escalateAfterMinutes = 0;
    };
    enum class Result { NotDue, Due, Escalation };

    // eligible: the group may page this call now (linked and active; a custom page's own group).
    // nowMs: the tick's elapsed milliseconds. Notes the first page of an escalation, and a passed
    // step, on the item.
    static Result check(clsPagerQueueItem& item, const Rules& rules, bool eligible, qint64 nowMs);

    // Whole seconds the call has been open, from its original start when it was resumed after a
    // restart.
    static qint64 openSeconds(const clsPagerQueueItem& item, qint64 nowMs);
};
