#pragma once

#include "RecordSet.h"

#include <QHash>
#include <QString>

// Finds the first row of a call-point record set with a given stored number without walking the
// rows: the paging engine looks a number up for every call code that arrives. Built on first use
// after a change; the collection and its row object mark it stale whenever rows or numbers change.
class CallPointNumberIndex {
public:
    void invalidate() noexcept { m_valid = false; }

    // The 0-based position of the first row whose column holds exactly the number, or -1.
    int find(RecordSet& rs, int column, const QString& number);

private:
    void rebuild(RecordSet& rs, int column);

    QHash<QString, int> m_firstPosition;
    int m_rowCount = 0;
    bool m_valid = false;
};
