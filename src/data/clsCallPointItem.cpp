#include "clsCallPointItem.h"

#include "DatabaseError.h"
#include "DbValue.h"

#include <QSqlError>
#include <QSqlQuery>

qint32 clsCallPointItem::ID() const {
    return Value("ID").toInt();
}
void clsCallPointItem::setID(qint32 value) {
    SetLongFieldValue("ID", value);
}

QString clsCallPointItem::Number() const {
    return GetFieldValue("Value", "").toString();
}
void clsCallPointItem::setNumber(const QString& value) {
    SetFieldValue("Value", value);
    if (m_index)
        m_index->invalidate();
}

QString clsCallPointItem::DisplayName() const {
    return GetFieldValue("DisplayValue", "").toString();
}
void clsCallPointItem::setDisplayName(const QString& value) {
    SetFieldValue("DisplayValue", value);
}

bool clsCallPointItem::IsPersonalised() const {
    return DbValue::toBool(GetFieldValue("IsPersonalisedCallpoint", 0));
}
void clsCallPointItem::setIsPersonalised(bool value) {
    SetFieldValue("IsPersonalisedCallpoint", DbValue::fromBool(value));
}

qint32 clsCallPointItem::Resident() const {
    bool ok = false;
    const qint32 id = GetFieldValue("CurrentResident", 0).toInt(&ok);
    return ok ? id : 0;
}
void clsCallPointItem::setResident(qint32 value) {
    SetLongFieldValue("CurrentResident", value);
}

QList<qint32> clsCallPointItem::PagerGroups() const {
    const qint32 id = ID();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare("SELECT PagerGroupId FROM CallPointsPagerGroups WHERE CallPointId = ?");
    query.addBindValue(id);
    if (!query.exec())
        throw DatabaseError("The pager groups of call point " + QString::number(id) +
                            " could not be read: " + query.lastError().text());
    QList<qint32> groups;
    while (query.next())
        groups << query.value(0).toInt();
    query.finish();
    return groups;
}
