#pragma once

#include "CallPointNumberIndex.h"
#include "RowBase.h"

#include <QList>
#include <QSqlDatabase>

#include <memory>

// One call point: its four-digit number, its name, its resident and its pager-group links.
class clsCallPointItem : public RowBase {
public:
    // The connection from which PagerGroups reads the links.
    void setConnection(const QSqlDatabase& db) { m_db = db; }
    // The collection's number index, which a change of Number makes stale.
    void setNumberIndex(std::shared_ptr<CallPointNumberIndex> index) { m_index = std::move(index); }

    qint32 ID() const;
    void setID(qint32 value);
    QString Number() const; // "0130"; empty when null
    void setNumber(const QString& value);
    QString DisplayName() const;
    void setDisplayName(const QString& value);
    bool IsPersonalised() const;
    void setIsPersonalised(bool value);
    qint32 Resident() const; // a resident ID, 0 for none
    void setResident(qint32 value);
    // The linked pager groups, read from the link table at every call.
    QList<qint32> PagerGroups() const;

private:
    QSqlDatabase m_db;
    std::shared_ptr<CallPointNumberIndex> m_index;
};
