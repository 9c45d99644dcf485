#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A date as the workstation shows dates (its short format), always with a four-digit year so
// that a date of birth never turns into another century.
QString DefaultDateText(const QDate& date);

// The date a typed or imported text stands for: the workstation's short or long format (with a
// two- or four-digit year), day and month as numbers with slashes in the workstation's order, or
// ISO 8601 (2026-12-09, a time part allowed); nothing otherwise.
std::optional<QDate> ParseDateText(const QString& text);
