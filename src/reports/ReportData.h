#pragma once

#include "ReportQuery.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class ReportData;

// One row of a report's data, as the format steps see it.
class ReportRecord {
public:
    ReportRecord(const ReportData& data, int row) : m_data(data), m_row(row) {}
    // Null when the column is missing or its value is null.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }

private:
    const ReportData& m_data;
    int m_row;
};

// The rows of a report's query, read once and then laid out.
class ReportData {
public:
    ReportData() = default;
    ReportData(QStringList columns, std::vector<QVariantList> rows);

    // Runs the query. keepGoing is asked every few hundred rows; when it answers false the
    // reading stops and nothing is returned. A failing query throws DatabaseError.
    static std::optional<ReportData> fetch(const QSqlDatabase& db, const ReportQuery& query,
                                           const std::function<bool()>& keepGoing = {});

    int rowCount() const noexcept { return static_cast<int>(m_rows.size()); }
    ReportRecord record(int row) const { return ReportRecord(*this, row); }
    int columnIndex(const QString& column) const { return m_index.value(column, -1); }
    const QVariant& value(int row, int column) const { return m_rows[row][column]; }

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::vector<QVariantList> m_rows;
};
