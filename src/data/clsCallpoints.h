#pragma once

#include "Collection.h"
#include "clsCallPointItem.h"

// The call points in numeric order of their numbers.
class clsCallpoints : public Collection<clsCallPointItem> {
public:
    clsCallpoints();
    void Init(const QSqlDatabase& db);
    int Load();

    clsCallPointItem& ItemsByID(qint32 id);
    clsCallPointItem& ItemsByNumber(qint32 number);
    int IndexOfCallPointID(const QString& id);
    // 130, 0130 and 00130 find 0130; only the last four digits count; a non-number finds nothing.
    int IndexOfCallPointNumber(const QString& number);
    int IndexOfCallPointName(const QString& name);

    // Inserts a call point numbered "0000"-style and returns its index (it stays last until the
    // next Load); a number that is not numeric adds nothing and returns 0.
    int Add(const QString& number, const QString& name, bool personalised, qint32 residentId);
    // Deletes the call point (its links stay) and reloads; false when that fails.
    bool Remove(qint32 id) noexcept;
    void Save();

private:
    std::shared_ptr<CallPointNumberIndex> m_numberIndex = std::make_shared<CallPointNumberIndex>();
};
