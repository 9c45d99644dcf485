#pragma once

#include <QString>
#include <QVariantList>

// A report's SELECT and the values bound to its placeholders, in order.
struct ReportQuery {
    QString sql;
    QVariantList params;
};
