#pragma once

#include "RecordSet.h"
#include "clsMetaData.h"

#include <memory>

// The shared behaviour of every row object: it holds no data of its own and reads and writes
// the columns of whatever row its collection's cursor is on.
class RowBase {
public:
    void Init(std::shared_ptr<RecordSet> recordSet) { m_rs = std::move(recordSet); }

    // Column information of a column of the current row.
    clsMetaData MetaData(const QString& column) const;

protected:
    // Writes a column with a change check; text is cut to the column's defined size.
    void SetFieldValue(const QString& column, const QVariant& value);
    // Writes a 32-bit integer column with a change check.
    void SetLongFieldValue(const QString& column, qint32 value);
    // The column's value, or the default when it is null or cannot be read.
    QVariant GetFieldValue(const QString& column, const QVariant& defaultValue) const noexcept;
    // A text column; null reads as the empty text. Errors (no current row) are passed on.
    QString GetText(const QString& column) const;
    // The column's value as it stands; errors (no current row) are passed on.
    QVariant Value(const QString& column) const;

    RecordSet& recordSet() const;

private:
    std::shared_ptr<RecordSet> m_rs;
};
