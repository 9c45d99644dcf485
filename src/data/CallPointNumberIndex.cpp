#include "CallPointNumberIndex.h"

int CallPointNumberIndex::find(RecordSet& rs, int column, const QString& number) {
    if (!m_valid || m_rowCount != rs.recordCount())
        rebuild(rs, column);
    const auto it = m_firstPosition.constFind(number);
    return it == m_firstPosition.constEnd() ? -1 : it.value();
}

void CallPointNumberIndex::rebuild(RecordSet& rs, int column) {
    m_firstPosition.clear();
    m_rowCount = rs.recordCount();
    for (int position = 1; position <= m_rowCount; ++position) {
        rs.setAbsolutePosition(position);
        const QVariant v = rs.value(column);
        if (!v.isNull() && !m_firstPosition.contains(v.toString()))
            m_firstPosition.insert(v.toString(), position - 1);
    }
    m_valid = true;
}
