#include "clsCallPointsPagerGroups.h"

#include "Database.h"
#include "DatabaseError.h"

bool clsCallPointsPagerGroups::Add(qint32 callPointId, qint32 pagerGroupId) noexcept {
    try {
        // A pair that is already linked is left as it is.
        Database::execute(m_db,
                          "INSERT OR IGNORE INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                          "VALUES (?, ?)",
                          {callPointId, pagerGroupId});
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void clsCallPointsPagerGroups::Remove(qint32 callPointId, qint32 pagerGroupId) {
    Database::execute(
        m_db, "DELETE FROM CallPointsPagerGroups WHERE CallPointId = ? AND PagerGroupId = ?",
        {callPointId, pagerGroupId});
}
