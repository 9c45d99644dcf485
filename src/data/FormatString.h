#pragma once

#include <QString>
#include <QVariantList>

// Fills the placeholders {0}, {1} ... of a template with the values of the same index, one index
// after the other on the growing text. A null value fills its placeholder with nothing;
// placeholders without a value stay as they are.
QString FormatString(const QString& templ, const QVariantList& values);
