#pragma once

#include "ActivityPeriod.h"
#include "TestDatabase.h"

// A small home's database: four call points (two residents, one with a quote in her name),
// three pager groups (one disabled) and a call log around midnight of 1 January 2026.
//
//   TransID 1  0001 Room 1          23:59:30 1 Jan - 00:01:10 2 Jan, paged to two pagers
//   TransID 2  0003 Room 3          08:15:00 - 08:18:07 2 Jan, paged once
//   TransID 3  0012 O'Neil's Bath   09:00:00 2 Jan, still open
//   TransID 4  0015 Lounge          14:00:00 - 14:00:59 1 Jan
class SeededLog {
public:
    SeededLog();

    const QSqlDatabase& db() const { return m_database.db(); }
    TestDatabase& database() { return m_database; }
    QString folder() const { return m_database.folder(); }

    static ActivityPeriod period(const QString& from, const QString& to,
                                 const QStringList& codes = {});

private:
    TestDatabase m_database;
};
