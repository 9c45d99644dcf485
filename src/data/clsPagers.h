#pragma once

#include "Collection.h"
#include "clsPager.h"

// The pagers in database order.
class clsPagers : public Collection<clsPager> {
public:
    // All pagers, or those of one group (groupId 0 or more), optionally only the enabled ones.
    int Load(qint32 groupId = -1, bool enabledOnly = false);

    clsPager& ItemsByID(qint32 id);
    int IndexOfID(qint32 id);
    // The first pager with that number; with a group (0 or more), the first with that number in
    // that group.
    int IndexOfNumber(qint32 number, qint32 groupId = -1);

    // Inserts a disabled pager, reloads all pagers and returns the index the new pager had.
    int Add(qint32 number, qint32 groupId);
    // Deletes the pager and reloads all pagers.
    bool Remove(qint32 id);
    void Save();
};
