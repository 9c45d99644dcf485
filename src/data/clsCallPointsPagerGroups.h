#pragma once

#include <QSqlDatabase>

// Writes the links between call points and pager groups; each change reaches the database at once.
class clsCallPointsPagerGroups {
public:
    void Init(const QSqlDatabase& db) { m_db = db; }
    // Links the pair; a pair that is already linked stays linked once. Never throws: false when
    // the link could not be written.
    bool Add(qint32 callPointId, qint32 pagerGroupId) noexcept;
    void Remove(qint32 callPointId, qint32 pagerGroupId);

private:
    QSqlDatabase m_db;
};
