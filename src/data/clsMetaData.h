#pragma once

#include "RecordSet.h"

#include <memory>

// Column information of one column of the current row of a collection.
class clsMetaData {
public:
    void Init(std::shared_ptr<RecordSet> recordSet, const QString& column);

    int DefineSize() const;
    bool IsAutoIncrement() const;
    QString OriginalValue() const;
    QString value() const;

private:
    std::shared_ptr<RecordSet> m_rs;
    QString m_column;
};
