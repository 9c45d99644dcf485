#include "clsCallpoints.h"

#include "CallPointNumbering.h"
#include "Database.h"

namespace {
QString withoutLeadingZeros(QString digits) {
    while (digits.startsWith('0'))
        digits.remove(0, 1);
    return digits;
}
} // namespace

clsCallpoints::clsCallpoints() {
    SelectedItem().setNumberIndex(m_numberIndex);
}

void clsCallpoints::Init(const QSqlDatabase& db) {
    Collection::Init(db);
    SelectedItem().setConnection(db);
}

int clsCallpoints::Load() {
    openRecordSet("SELECT * FROM CallPoints ORDER BY CAST(Value AS INTEGER)", {}, "CallPoints");
    m_numberIndex->invalidate();
    return Count();
}

clsCallPointItem& clsCallpoints::ItemsByID(qint32 id) {
    return Items(IndexOfCallPointID(QString::number(id)));
}

clsCallPointItem& clsCallpoints::ItemsByNumber(qint32 number) {
    return Items(IndexOfCallPointNumber(QString::number(number)));
}

int clsCallpoints::IndexOfCallPointID(const QString& id) {
    return indexOfValue("ID", id);
}

int clsCallpoints::IndexOfCallPointNumber(const QString& number) {
    if (Count() == 0 || !CallPointNumbering::isDigits(number))
        return -1;
    const QString key = ("0000" + withoutLeadingZeros(number)).right(4);
    RecordSet& rs = recordSet();
    const int found = m_numberIndex->find(rs, rs.columnIndex("Value"), key);
    // The cursor ends where a search from the top would leave it.
    rs.setAbsolutePosition(found >= 0 ? found + 1 : rs.recordCount() + 1);
    return found;
}

int clsCallpoints::IndexOfCallPointName(const QString& name) {
    return indexOfValue("DisplayValue", name);
}

int clsCallpoints::Add(const QString& number, const QString& name, bool personalised,
                       qint32 residentId) {
    if (!CallPointNumbering::isDigits(number))
        return 0;
    addNowOrDiscard([&](clsCallPointItem& item) {
        // Four digits with leading zeros; a longer number keeps all its digits.
        item.setNumber(withoutLeadingZeros(number).rightJustified(4, '0'));
        item.setDisplayName(name.trimmed().isEmpty() ? "<Call Point " + number + ">" : name);
        item.setIsPersonalised(personalised);
        item.setResident(residentId >= 1 ? residentId : 0);
    });
    return Count() - 1;
}

bool clsCallpoints::Remove(qint32 id) noexcept {
    try {
        Database::execute(connection(), "DELETE FROM CallPoints WHERE ID = ?", {id});
        Load();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void clsCallpoints::Save() {
    saveBatch();
}
