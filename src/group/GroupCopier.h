#pragma once

#include "GroupCopyMark.h"
#include "GroupCopyStatus.h"
#include "GroupSettings.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>

#include <functional>
#include <vector>

// Rows per central transaction: a batch is copied whole or not at all.
struct GroupCopyBatch {
    int calls = 2000;
    int pages = 12000;
};

// Copies a home's call log to the central database: the calls and page rows after the mark, the
// rows that have changed since they were copied (a call that closed, a page that left), and the
// call points with their residents (initials only unless the home shares names). Every row is
// keyed by home and row, so a row sent twice is stored once. Runs on the copy's worker thread,
// on connections of that thread; a failure throws DatabaseError and leaves the central database
// as the last committed batch left it.
class GroupCopier {
public:
    GroupCopier(const QSqlDatabase& home, const QSqlDatabase& central, GroupSettings settings,
                GroupCopyMark mark, GroupCopyBatch batch = {});

    // Everything the home database waits to copy, at once, on this thread, as the settings row
    // says; the mark is written after every batch. For a home whose program is not running.
    // Throws DatabaseError.
    static GroupCopyStatus copyHome(const QSqlDatabase& home);

    // Copies everything that waits. committed is told the mark after each committed batch.
    void copy(const std::function<void(const GroupCopyMark&)>& committed);

    GroupCopyMark mark() const { return m_mark; }
    // The calls after the mark, read from the home's database.
    static GroupCopyStatus backlog(const QSqlDatabase& home, const GroupCopyMark& mark);

private:
    struct Rows {
        QStringList columns;
        std::vector<QVariantList> values;
    };

    void registerHome();
    void resumeFromCentral();
    void copyCallPoints();
    void settleChangedRows();
    bool copyBatch();

    Rows homeRows(const QString& sql, const QVariantList& params,
                  const std::function<QVariantList(const class QSqlQuery&)>& row) const;
    Rows calls(const QString& condition, const QVariantList& params) const;
    Rows pages(const QString& condition, const QVariantList& params) const;
    void upsert(const QString& table, const QStringList& keys, const Rows& rows) const;
    std::vector<qint64> centralKeys(const QString& sql) const;
    void centralExec(const QString& sql, const QVariantList& params) const;

    QSqlDatabase m_home;
    QSqlDatabase m_central;
    GroupSettings m_settings;
    GroupCopyMark m_mark;
    GroupCopyBatch m_batch;
    // The home's zone: its clock wrote the times.
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    bool m_registered = false;
    QVariantList m_lastCallPoints;
};
