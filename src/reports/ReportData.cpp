#include "ReportData.h"

#include "DatabaseError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QVariant ReportRecord::value(const QString& column) const {
    const int index = m_data.columnIndex(column);
    return index < 0 ? QVariant() : m_data.value(m_row, index);
}

ReportData::ReportData(QStringList columns, std::vector<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {
    // A join may repeat a name (ID); the first column of that name answers.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_index.contains(m_columns[i]))
            m_index.insert(m_columns[i], i);
    }
}

std::optional<ReportData> ReportData::fetch(const QSqlDatabase& db, const ReportQuery& query,
                                            const std::function<bool()>& keepGoing) {
    constexpr int RowsBetweenQuestions = 256;
    QSqlQuery sql(db);
    sql.setForwardOnly(true);
    if (!sql.prepare(query.sql))
        throw DatabaseError("The report's query could not be prepared: " + sql.lastError().text());
    for (const QVariant& value : query.params)
        sql.addBindValue(value);
    if (!sql.exec())
        throw DatabaseError("The report's query failed: " + sql.lastError().text());

    const QSqlRecord shape = sql.record();
    QStringList columns;
    for (int i = 0; i < shape.count(); ++i)
        columns << shape.fieldName(i);
    std::vector<QVariantList> rows;
    while (sql.next()) {
        QVariantList row;
        row.reserve(shape.count());
        for (int i = 0; i < shape.count(); ++i)
            row << sql.value(i);
        rows.push_back(std::move(row));
        if (keepGoing && rows.size() % RowsBetweenQuestions == 0 && !keepGoing()) {
            sql.finish();
            return std::nullopt;
        }
    }
    if (sql.lastError().isValid())
        throw DatabaseError("The report's query failed: " + sql.lastError().text());
    sql.finish();
    return ReportData(std::move(columns), std::move(rows));
}
