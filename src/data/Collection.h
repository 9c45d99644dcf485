#pragma once

#include "DatabaseError.h"
#include "RecordSet.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <functional>
#include <memory>

// The pattern every collection follows: its rows in one detached record set with a cursor,
// and exactly one row object that always shows the row the cursor is on.
template <class Row> class Collection {
public:
    Collection() { m_row.Init(m_rs); }
    virtual ~Collection() = default;
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    void Init(const QSqlDatabase& db) { m_db = db; }

    // 0 when the record set is not open.
    int Count() const noexcept { return m_rs->isOpen() ? m_rs->recordCount() : 0; }

    // Moves the cursor to the 0-based index and returns the one row object.
    Row& Items(int index) {
        MoveToPosition(index + 1);
        return m_row;
    }

    Row& SelectedItem() { return m_row; }

    // True while an edit of a loaded row waits for Save.
    bool hasUnsavedChanges() const { return m_rs->isOpen() && m_rs->hasPendingChanges(); }

    // Replaces the record set with a new, unopened one; the row object keeps the old one until
    // the next Load binds it again.
    void Clear() { m_rs = std::make_shared<RecordSet>(); }

    // Moves the cursor to a 1-based position in as few steps as the position allows.
    void MoveToPosition(int position) {
        const int count = Count();
        if (count == 0 || position == m_rs->absolutePosition())
            return;
        if (position == 1)
            m_rs->moveFirst();
        else if (position == count)
            m_rs->moveLast();
        else if (position == m_rs->absolutePosition() + 1)
            m_rs->moveNext();
        else if (position == m_rs->absolutePosition() - 1)
            m_rs->movePrevious();
        else
            m_rs->setAbsolutePosition(position);
    }

protected:
    const QSqlDatabase& connection() const { return m_db; }
    RecordSet& recordSet() { return *m_rs; }

    // Opens the record set on a SELECT with bound values and binds the row object to it.
    void openRecordSet(const QString& sql, const QVariantList& params, const QString& baseTable) {
        ensureOpenConnection();
        m_rs->close();
        m_rs->open(m_db, sql, params, baseTable);
        m_row.Init(m_rs);
    }

    // The IndexOf pattern: -1 on an empty collection (the cursor stays), otherwise the first
    // row from the top whose column equals the value, or a negative number.
    int indexOfValue(const QString& column, const QVariant& value) {
        if (Count() == 0)
            return -1;
        return m_rs->findFirst(column, value);
    }
    int indexOfIf(const std::function<bool(const RecordSet&)>& criterion) {
        if (Count() == 0)
            return -1;
        return m_rs->findFirstIf(criterion);
    }

    // Re-attaches the record set and writes its pending changes in one batch.
    void saveBatch(bool currentRowOnly = false) {
        ensureOpenConnection();
        m_rs->updateBatch(m_db, currentRowOnly);
    }

    // Add and Remove write at once. When that write fails, what they changed in memory is undone
    // before the error goes on: a window must not show, nor a later Save store, a row half-made.
    void addNowOrDiscard(const std::function<void(Row&)>& fill) {
        m_rs->addNew();
        try {
            fill(m_row);
            saveBatch();
        } catch (...) {
            m_rs->discardNewRows();
            throw;
        }
    }
    void deleteCurrentNowOrRestore() {
        m_rs->deleteCurrent();
        try {
            saveBatch();
        } catch (...) {
            m_rs->restoreDeletedRows();
            throw;
        }
    }

private:
    void ensureOpenConnection() {
        if (!m_db.isValid())
            throw DatabaseError("The collection has no connection: Init must come first.");
        if (!m_db.isOpen() && !m_db.open())
            throw DatabaseError(m_db.lastError().text());
    }

    QSqlDatabase m_db;
    std::shared_ptr<RecordSet> m_rs = std::make_shared<RecordSet>();
    Row m_row;
};
