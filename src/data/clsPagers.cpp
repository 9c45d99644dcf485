#include "clsPagers.h"

#include "Database.h"

int clsPagers::Load(qint32 groupId, bool enabledOnly) {
    QStringList conditions;
    QVariantList params;
    if (groupId >= 0) {
        conditions << "PagerGroupID = ?";
        params << groupId;
    }
    if (enabledOnly)
        conditions << "Enabled = 1";
    QString sql = "SELECT * FROM Pagers";
    if (!conditions.isEmpty())
        sql += " WHERE " + conditions.join(" AND ");
    openRecordSet(sql, params, "Pagers");
    return Count();
}

clsPager& clsPagers::ItemsByID(qint32 id) {
    return Items(IndexOfID(id));
}

int clsPagers::IndexOfID(qint32 id) {
    return indexOfValue("ID", id);
}

int clsPagers::IndexOfNumber(qint32 number, qint32 groupId) {
    if (groupId < 0)
        return indexOfValue("Number", number);
    // Both columns of this collection's own rows, so a pager of the same number in another
    // group is never taken for the one in the given group.
    const int numberColumn = recordSet().columnIndex("Number");
    const int groupColumn = recordSet().columnIndex("PagerGroupID");
    const QVariant wantedNumber = qlonglong(number);
    const QVariant wantedGroup = qlonglong(groupId);
    return indexOfIf([=](const RecordSet& rs) {
        return RecordSet::sameValue(rs.value(numberColumn), wantedNumber) &&
               RecordSet::sameValue(rs.value(groupColumn), wantedGroup);
    });
}

int clsPagers::Add(qint32 number, qint32 groupId) {
    addNowOrDiscard([&](clsPager& pager) {
        pager.setNumber(number);
        pager.setPagerGroupID(groupId);
    });
    const int index = Count() - 1;
    Load(-1, false);
    return index;
}

bool clsPagers::Remove(qint32 id) {
    Database::execute(connection(), "DELETE FROM Pagers WHERE ID = ?", {id});
    Load(-1, false);
    return true;
}

void clsPagers::Save() {
    saveBatch();
}
