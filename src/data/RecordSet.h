#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

// The rows of one query, held in memory and detached from the database between loading and
// saving. A cursor moves over the rows; edits, additions and deletions stay pending until
// updateBatch writes them in one transaction. Each changed row is written with an optimistic
// check: when the stored values of the columns it changes are no longer those it loaded, the
// whole batch is rolled back and the error names the row.
//
// Rows are identified by the base table's rowid, which the record set selects itself; columns
// that do not belong to the base table (a join's extra columns) are read-only.
class RecordSet {
public:
    struct ColumnInfo {
        QString name;
        QString declaredType;
        int definedSize = 0; // for text, the maximum number of characters; 0 when not sized
        bool isText = false;
        bool autoIncrement = false;
        bool writable = false;
    };

    enum class RowStatus { Unchanged, Modified, New };

    struct SortKey {
        QString column;
        bool ascending = true;
    };

    // Runs the SELECT (which must begin with "SELECT") with its bound parameters and keeps its
    // rows. The cursor is on the first row, if any.
    void open(const QSqlDatabase& db, const QString& selectSql, const QVariantList& params,
              const QString& baseTable);
    void close();
    bool isOpen() const noexcept { return m_open; }

    int recordCount() const noexcept { return static_cast<int>(m_rows.size()); }

    // 1-based position of the cursor; 0 before the first row, recordCount() + 1 after the last.
    int absolutePosition() const noexcept { return m_position; }
    void setAbsolutePosition(int position);
    bool bof() const noexcept { return m_position < 1; }
    bool eof() const noexcept { return m_position > recordCount(); }
    bool hasCurrentRow() const noexcept { return m_position >= 1 && m_position <= recordCount(); }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // Moves to the first row and searches forward for a row whose column equals the value
    // (text compared exactly, numbers as numbers; null never matches). Returns the 0-based
    // position found, or -1 with the cursor after the last row.
    int findFirst(const QString& column, const QVariant& value);
    int findFirstIf(const std::function<bool(const RecordSet&)>& criterion);

    // Orders the rows in memory; text compares without regard to case, nulls come first.
    void sort(const QVector<SortKey>& keys);

    int columnCount() const noexcept { return static_cast<int>(m_columns.size()); }
    int columnIndex(const QString& column) const;
    const ColumnInfo& columnInfo(const QString& column) const;
    const std::vector<ColumnInfo>& columns() const noexcept { return m_columns; }

    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    QVariant originalValue(const QString& column) const;
    void setValue(const QString& column, const QVariant& value);
    RowStatus status() const;

    // Appends an empty row and puts the cursor on it.
    void addNew();
    // Deletes the current row; it leaves the rows at once and is deleted in the next batch.
    void deleteCurrent();
    // Undo what a failed write left pending, so that a later batch does not store it: the rows
    // appended since the last batch go, and the rows deleted since then come back (at the end).
    void discardNewRows();
    void restoreDeletedRows();

    bool hasPendingChanges() const;

    // Whether two values are equal as the record set compares them (null equals nothing).
    static bool sameValue(const QVariant& a, const QVariant& b);

    // Writes the pending changes (of all rows, or of the current row only) in one transaction
    // on the given connection. An inserted row's autonumber is readable afterwards.
    void updateBatch(const QSqlDatabase& db, bool currentRowOnly = false);

private:
    struct Row {
        std::vector<QVariant> values;
        std::vector<QVariant> original;
        std::vector<bool> changed;
        qint64 rowid = 0;
        RowStatus status = RowStatus::Unchanged;
    };

    const Row& currentRow() const;
    Row& currentRow();
    int requireColumn(const QString& column) const;
    void readColumns(const QSqlDatabase& db, const QString& baseTable, const QStringList& names);
    void writeRow(const QSqlDatabase& db, Row& row, int position);
    void deleteRow(const QSqlDatabase& db, const Row& row);
    QString describe(const Row& row, int position) const;

    bool m_open = false;
    QString m_baseTable;
    std::vector<ColumnInfo> m_columns;
    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;
    int m_position = 0;
    int m_autoIncrementColumn = -1;
};
