#include "CallPointGroupLinks.h"

#include "DatabaseError.h"

#include <QSqlError>
#include <QSqlQuery>

void CallPointGroupLinks::Load(const QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec("SELECT CallPointId, PagerGroupId FROM CallPointsPagerGroups"))
        throw DatabaseError("The pager-group links could not be read: " + query.lastError().text());
    m_groupsByCallPoint.clear();
    while (query.next())
        m_groupsByCallPoint[query.value(0).toInt()] << query.value(1).toInt();
    query.finish();
}

QHash<qint32, int> CallPointGroupLinks::countByGroup(const QList<qint32>& callPointIds) const {
    QHash<qint32, int> counts;
    for (const qint32 callPoint : callPointIds) {
        const auto links = m_groupsByCallPoint.constFind(callPoint);
        if (links == m_groupsByCallPoint.cend())
            continue;
        for (const qint32 group : *links)
            ++counts[group];
    }
    return counts;
}
