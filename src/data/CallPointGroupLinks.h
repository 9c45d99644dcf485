#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>

// The whole call-point/pager-group link table, read in one query, for questions about many call
// points at once: asking the database once per call point is too slow for a selection of
// thousands.
class CallPointGroupLinks {
public:
    void Load(const QSqlDatabase& db);

    // For each pager group, how many of the given call points are linked to it; groups that none
    // of them is linked to are absent.
    QHash<qint32, int> countByGroup(const QList<qint32>& callPointIds) const;

private:
    QHash<qint32, QList<qint32>> m_groupsByCallPoint;
};
