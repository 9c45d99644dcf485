#include "clsMetaData.h"

#include "DatabaseError.h"

void clsMetaData::Init(std::shared_ptr<RecordSet> recordSet, const QString& column) {
    m_rs = std::move(recordSet);
    m_column = column;
}

namespace {
const RecordSet& bound(const std::shared_ptr<RecordSet>& rs) {
    if (!rs)
        throw DatabaseError("The column information is not bound to a column.");
    return *rs;
}
} // namespace

int clsMetaData::DefineSize() const { return bound(m_rs).columnInfo(m_column).definedSize; }

bool clsMetaData::IsAutoIncrement() const { return bound(m_rs).columnInfo(m_column).autoIncrement; }

QString clsMetaData::OriginalValue() const { return bound(m_rs).originalValue(m_column).toString(); }

QString clsMetaData::value() const { return bound(m_rs).value(m_column).toString(); }
