#pragma once

#include "Collection.h"
#include "clsPagerGroup.h"

#include <QSet>

// The pager groups in database order, and the test whether a call point is linked to a group.
class clsPagerGroups : public Collection<clsPagerGroup> {
public:
    int Load(bool enabledOnly = false);

    clsPagerGroup& ItemsByID(qint32 id);
    int IndexOfPagerGroupID(qint32 id);
    int IndexOfPagerGroup(const QString& name);

    // Inserts a disabled, unscheduled group and returns its ID.
    qint32 Add(const QString& name);
    // Deletes the group (its pagers and links stay) and reloads all groups.
    bool Remove(qint32 id);
    void Save();

    // Asks the database at every call, so it sees a link the moment it is saved.
    bool CallPointBelongsToPagerGroup(qint32 callPointId, qint32 pagerGroupId) const;

    // For the queue tick, which tests every active call against every enabled group each second:
    // LoadLinks reads the whole link table once, and LinkLoaded answers from that snapshot. Take
    // the snapshot at the start of each tick; it sees every link saved before it and none after.
    void LoadLinks();
    bool LinkLoaded(qint32 callPointId, qint32 pagerGroupId) const;
    // Linked to any group at all in that snapshot, enabled or not.
    bool HasLinksLoaded(qint32 callPointId) const {
        return m_linkedCallPoints.contains(callPointId);
    }

private:
    QSet<qint64> m_links;
    QSet<qint32> m_linkedCallPoints;
};
