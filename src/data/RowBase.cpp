#include "RowBase.h"

#include "DatabaseError.h"

RecordSet& RowBase::recordSet() const {
    if (!m_rs)
        throw DatabaseError("The row object is not bound to a collection.");
    return *m_rs;
}

clsMetaData RowBase::MetaData(const QString& column) const {
    clsMetaData meta;
    recordSet().columnInfo(column); // an unknown column fails here, not at first use
    meta.Init(m_rs, column);
    return meta;
}

void RowBase::SetFieldValue(const QString& column, const QVariant& value) {
    RecordSet& rs = recordSet();
    const RecordSet::ColumnInfo& info = rs.columnInfo(column);
    QVariant stored = value;
    if (info.isText && info.definedSize > 0 && !value.isNull()) {
        const QString text = value.toString();
        if (text.size() > info.definedSize)
            stored = text.left(info.definedSize);
    }
    if (RecordSet::sameValue(rs.value(column), stored))
        return;
    rs.setValue(column, stored);
}

void RowBase::SetLongFieldValue(const QString& column, qint32 value) {
    RecordSet& rs = recordSet();
    if (RecordSet::sameValue(rs.value(column), QVariant(qlonglong(value))))
        return;
    rs.setValue(column, QVariant(qlonglong(value)));
}

QVariant RowBase::GetFieldValue(const QString& column, const QVariant& defaultValue) const noexcept {
    try {
        const QVariant v = recordSet().value(column);
        return v.isNull() ? defaultValue : v;
    } catch (const DatabaseError&) {
        return defaultValue;
    }
}

QString RowBase::GetText(const QString& column) const {
    const QVariant v = recordSet().value(column);
    return v.isNull() ? QString() : v.toString();
}

QVariant RowBase::Value(const QString& column) const { return recordSet().value(column); }
