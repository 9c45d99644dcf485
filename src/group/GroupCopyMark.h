#pragma once

#include <QSqlDatabase>

// How far the home's call log has been copied: every call and page row up to these keys is in
// the central database. Kept in the home's own database (table GroupCopyState).
struct GroupCopyMark {
    qint64 lastTransId = 0;
    qint64 lastPageId = 0;

    // A failure throws DatabaseError.
    static GroupCopyMark read(const QSqlDatabase& home);
    void write(const QSqlDatabase& home) const;

    bool operator==(const GroupCopyMark&) const = default;
};
