#include "RecordSet.h"

#include "DatabaseError.h"
#include "SqlTransaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

const QString rowidColumn = QStringLiteral("_velmora_rowid_");

bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Values are kept as the database returns them: integers as qlonglong, reals as double.
QVariant normalized(const QVariant& v) {
    if (v.isNull())
        return QVariant();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        return QVariant(v.toLongLong());
    case QMetaType::Float:
        return QVariant(double(v.toFloat()));
    default:
        return v;
    }
}

bool equalValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return false;
    if (isNumber(a) && isNumber(b)) {
        if (a.metaType().id() == QMetaType::Double || b.metaType().id() == QMetaType::Double)
            return a.toDouble() == b.toDouble();
        return a.toLongLong() == b.toLongLong();
    }
    if (isNumber(a) != isNumber(b)) {
        bool ok = false;
        const QVariant& text = isNumber(a) ? b : a;
        const QVariant& number = isNumber(a) ? a : b;
        const double parsed = text.toString().trimmed().toDouble(&ok);
        return ok && parsed == number.toDouble();
    }
    return a.toString() == b.toString();
}

int compareValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace

void RecordSet::open(const QSqlDatabase& db, const QString& selectSql, const QVariantList& params,
                     const QString& baseTable) {
    close();
    const QString trimmed = selectSql.trimmed();
    if (!trimmed.startsWith("SELECT", Qt::CaseInsensitive))
        throw DatabaseError("A record set can only be opened on a SELECT statement.");
    const QString sql = "SELECT " + baseTable + ".rowid AS " + rowidColumn + ", " + trimmed.mid(6);

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text() + " (" + selectSql + ")");
    for (const QVariant& p : params)
        query.addBindValue(p);
    if (!query.exec())
        throw DatabaseError(query.lastError().text() + " (" + selectSql + ")");

    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 1; i < record.count(); ++i)
        names << record.fieldName(i);
    readColumns(db, baseTable, names);

    const int n = static_cast<int>(m_columns.size());
    while (query.next()) {
        Row row;
        row.rowid = query.value(0).toLongLong();
        row.values.reserve(n);
        for (int i = 0; i < n; ++i)
            row.values.push_back(query.value(i + 1));
        row.original = row.values;
        row.changed.assign(n, false);
        m_rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw DatabaseError(query.lastError().text() + " (" + selectSql + ")");
    query.finish();

    m_baseTable = baseTable;
    m_open = true;
    m_position = m_rows.empty() ? 0 : 1;
}

void RecordSet::readColumns(const QSqlDatabase& db, const QString& baseTable,
                            const QStringList& names) {
    QSqlQuery info(db);
    info.prepare("SELECT name, type, pk FROM pragma_table_info(?)");
    info.addBindValue(baseTable);
    if (!info.exec())
        throw DatabaseError(info.lastError().text());
    QHash<QString, ColumnInfo> tableColumns;
    int primaryKeyColumns = 0;
    QString integerKey;
    while (info.next()) {
        ColumnInfo c;
        c.name = info.value(0).toString();
        c.declaredType = info.value(1).toString().toUpper();
        static const QRegularExpression size(R"(\((\d+)\))");
        const auto m = size.match(c.declaredType);
        c.definedSize = m.hasMatch() ? m.captured(1).toInt() : 0;
        c.isText = c.declaredType.contains("CHAR") || c.declaredType.contains("TEXT") ||
                   c.declaredType.contains("CLOB");
        c.writable = true;
        if (info.value(2).toInt() > 0) {
            ++primaryKeyColumns;
            if (c.declaredType == "INTEGER")
                integerKey = c.name;
        }
        tableColumns.insert(c.name.toLower(), c);
    }
    info.finish();
    if (primaryKeyColumns == 1 && !integerKey.isEmpty()) {
        QSqlQuery master(db);
        master.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
        master.addBindValue(baseTable);
        if (master.exec() && master.next() &&
            master.value(0).toString().contains("AUTOINCREMENT", Qt::CaseInsensitive))
            tableColumns[integerKey.toLower()].autoIncrement = true;
        master.finish();
    }

    m_columns.clear();
    m_autoIncrementColumn = -1;
    for (const QString& name : names) {
        ColumnInfo c;
        const auto it = tableColumns.constFind(name.toLower());
        if (it != tableColumns.constEnd() && !m_columns.empty() &&
            std::any_of(m_columns.begin(), m_columns.end(), [&](const ColumnInfo& x) {
                return x.name.compare(name, Qt::CaseInsensitive) == 0;
            })) {
            c.name = name; // a second column of that name comes from a join: read-only
        } else if (it != tableColumns.constEnd()) {
            c = it.value();
            c.name = name;
        } else {
            c.name = name;
        }
        if (c.autoIncrement)
            m_autoIncrementColumn = static_cast<int>(m_columns.size());
        m_columns.push_back(c);
    }
}

void RecordSet::close() {
    m_open = false;
    m_rows.clear();
    m_deleted.clear();
    m_columns.clear();
    m_position = 0;
    m_autoIncrementColumn = -1;
}

void RecordSet::setAbsolutePosition(int position) {
    m_position = std::clamp(position, 0, recordCount() + 1);
}

void RecordSet::moveFirst() {
    m_position = m_rows.empty() ? 0 : 1;
}
void RecordSet::moveLast() {
    m_position = recordCount();
}
void RecordSet::moveNext() {
    m_position = std::min(m_position + 1, recordCount() + 1);
}
void RecordSet::movePrevious() {
    m_position = std::max(m_position - 1, 0);
}

int RecordSet::findFirst(const QString& column, const QVariant& value) {
    const int c = requireColumn(column);
    const QVariant wanted = normalized(value);
    return findFirstIf([&](const RecordSet& rs) { return equalValues(rs.value(c), wanted); });
}

int RecordSet::findFirstIf(const std::function<bool(const RecordSet&)>& criterion) {
    for (m_position = 1; m_position <= recordCount(); ++m_position) {
        if (criterion(*this))
            return m_position - 1;
    }
    m_position = recordCount() + 1;
    return -1;
}

void RecordSet::sort(const QVector<SortKey>& keys) {
    std::vector<std::pair<int, bool>> indices;
    for (const SortKey& key : keys)
        indices.emplace_back(requireColumn(key.column), key.ascending);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
        for (const auto& [c, ascending] : indices) {
            const int r = compareValues(a.values[c], b.values[c]);
            if (r != 0)
                return ascending ? r < 0 : r > 0;
        }
        return false;
    });
    moveFirst();
}

int RecordSet::columnIndex(const QString& column) const {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int RecordSet::requireColumn(const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0)
        throw DatabaseError("Item cannot be found in the collection corresponding to the "
                            "requested name or ordinal: " +
                            column);
    return c;
}

const RecordSet::ColumnInfo& RecordSet::columnInfo(const QString& column) const {
    return m_columns[requireColumn(column)];
}

const RecordSet::Row& RecordSet::currentRow() const {
    if (!hasCurrentRow())
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted. "
                            "Requested operation requires a current record.");
    return m_rows[m_position - 1];
}

RecordSet::Row& RecordSet::currentRow() {
    return const_cast<Row&>(static_cast<const RecordSet*>(this)->currentRow());
}

QVariant RecordSet::value(const QString& column) const {
    return value(requireColumn(column));
}

QVariant RecordSet::value(int column) const {
    return currentRow().values.at(column);
}

QVariant RecordSet::originalValue(const QString& column) const {
    return currentRow().original.at(requireColumn(column));
}

void RecordSet::setValue(const QString& column, const QVariant& value) {
    const int c = requireColumn(column);
    Row& row = currentRow();
    if (!m_columns[c].writable)
        throw DatabaseError("The column " + column + " cannot be changed: it is not part of " +
                            m_baseTable + ".");
    row.values[c] = normalized(value);
    row.changed[c] = true;
    if (row.status == RowStatus::Unchanged)
        row.status = RowStatus::Modified;
}

RecordSet::RowStatus RecordSet::status() const {
    return currentRow().status;
}

bool RecordSet::sameValue(const QVariant& a, const QVariant& b) {
    return equalValues(a, b);
}

void RecordSet::addNew() {
    if (!m_open)
        throw DatabaseError("The record set is not open.");
    Row row;
    row.values.assign(m_columns.size(), QVariant());
    row.original = row.values;
    row.changed.assign(m_columns.size(), false);
    row.status = RowStatus::New;
    m_rows.push_back(std::move(row));
    m_position = recordCount();
}

void RecordSet::deleteCurrent() {
    Row row = std::move(currentRow());
    m_rows.erase(m_rows.begin() + (m_position - 1));
    if (row.status != RowStatus::New)
        m_deleted.push_back(std::move(row));
    m_position = std::min(m_position, recordCount() + 1);
}

void RecordSet::discardNewRows() {
    std::erase_if(m_rows, [](const Row& row) { return row.status == RowStatus::New; });
    m_position = std::min(m_position, recordCount());
}

void RecordSet::restoreDeletedRows() {
    std::move(m_deleted.begin(), m_deleted.end(), std::back_inserter(m_rows));
    m_deleted.clear();
}

bool RecordSet::hasPendingChanges() const {
    return !m_deleted.empty() || std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) {
        return r.status != RowStatus::Unchanged;
    });
}

QString RecordSet::describe(const Row& row, int position) const {
    QString key;
    if (m_autoIncrementColumn >= 0)
        key = QString(", %1 %2").arg(m_columns[m_autoIncrementColumn].name,
                                     row.original[m_autoIncrementColumn].toString());
    return QString("row %1 of %2%3").arg(position).arg(m_baseTable, key);
}

void RecordSet::updateBatch(const QSqlDatabase& db, bool currentRowOnly) {
    if (!m_open)
        throw DatabaseError("The record set is not open.");
    std::vector<Row> staged;
    std::vector<int> positions;
    if (currentRowOnly) {
        if (hasCurrentRow() && currentRow().status != RowStatus::Unchanged)
            positions.push_back(m_position);
    } else {
        for (int i = 0; i < recordCount(); ++i) {
            if (m_rows[i].status != RowStatus::Unchanged)
                positions.push_back(i + 1);
        }
    }
    const bool writeDeletes = !currentRowOnly;
    if (positions.empty() && (!writeDeletes || m_deleted.empty()))
        return;

    // Rows are written into copies, so a failed batch leaves memory as it was.
    SqlTransaction transaction(db);
    if (writeDeletes) {
        for (const Row& row : m_deleted)
            deleteRow(db, row);
    }
    staged.reserve(positions.size());
    for (int position : positions) {
        Row copy = m_rows[position - 1];
        writeRow(db, copy, position);
        staged.push_back(std::move(copy));
    }
    transaction.commit();

    for (size_t i = 0; i < positions.size(); ++i)
        m_rows[positions[i] - 1] = std::move(staged[i]);
    if (writeDeletes)
        m_deleted.clear();
}

void RecordSet::deleteRow(const QSqlDatabase& db, const Row& row) {
    QSqlQuery query(db);
    query.prepare("DELETE FROM " + m_baseTable + " WHERE rowid = ?");
    query.addBindValue(row.rowid);
    if (!query.exec())
        throw DatabaseError("The deletion of " + describe(row, 0) +
                            " failed: " + query.lastError().text());
    if (query.numRowsAffected() != 1)
        throw DatabaseError("The deletion of a row of " + m_baseTable +
                            " failed: it was deleted by another user since it was loaded.");
}

void RecordSet::writeRow(const QSqlDatabase& db, Row& row, int position) {
    const int n = columnCount();
    QSqlQuery query(db);
    if (row.status == RowStatus::New) {
        QStringList names, marks;
        QVariantList values;
        for (int c = 0; c < n; ++c) {
            if (m_columns[c].writable && !row.values[c].isNull()) {
                names << m_columns[c].name;
                marks << "?";
                values << row.values[c];
            }
        }
        const QString sql = names.isEmpty()
                                ? "INSERT INTO " + m_baseTable + " DEFAULT VALUES"
                                : "INSERT INTO " + m_baseTable + " (" + names.join(", ") +
                                      ") VALUES (" + marks.join(", ") + ")";
        query.prepare(sql);
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec())
            throw DatabaseError("The new " + describe(row, position) +
                                " could not be saved: " + query.lastError().text());
        row.rowid = query.lastInsertId().toLongLong();
        query.finish();

        // Read the stored row back so the autonumber and the column defaults are in memory.
        QStringList writable;
        QVector<int> indices;
        for (int c = 0; c < n; ++c) {
            if (m_columns[c].writable) {
                writable << m_columns[c].name;
                indices << c;
            }
        }
        QSqlQuery back(db);
        back.prepare("SELECT " + writable.join(", ") + " FROM " + m_baseTable + " WHERE rowid = ?");
        back.addBindValue(row.rowid);
        if (!back.exec() || !back.next())
            throw DatabaseError("The new " + describe(row, position) +
                                " could not be read back: " + back.lastError().text());
        for (int i = 0; i < indices.size(); ++i)
            row.values[indices[i]] = back.value(i);
        back.finish();
    } else {
        QStringList assignments, checks;
        QVariantList values, originals;
        for (int c = 0; c < n; ++c) {
            if (!row.changed[c])
                continue;
            assignments << m_columns[c].name + " = ?";
            values << row.values[c];
            checks << m_columns[c].name + " IS ?";
            originals << row.original[c];
        }
        if (!assignments.isEmpty()) {
            query.prepare("UPDATE " + m_baseTable + " SET " + assignments.join(", ") +
                          " WHERE rowid = ? AND " + checks.join(" AND "));
            for (const QVariant& v : values)
                query.addBindValue(v);
            query.addBindValue(row.rowid);
            for (const QVariant& v : originals)
                query.addBindValue(v);
            if (!query.exec())
                throw DatabaseError("The changes to " + describe(row, position) +
                                    " could not be saved: " + query.lastError().text());
            if (query.numRowsAffected() != 1)
                throw DatabaseError("The changes to " + describe(row, position) +
                                    " could not be saved: another user changed or deleted the "
                                    "row since it was loaded. Nothing was saved.");
            query.finish();
        }
    }
    row.original = row.values;
    row.changed.assign(n, false);
    row.status = RowStatus::Unchanged;
}
