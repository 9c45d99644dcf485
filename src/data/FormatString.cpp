#include "FormatString.h"

namespace {

QString replacementFor(const QVariant& value) {
    if (value.isNull())
        return {};
    // Booleans read as the program's own texts, not Qt's lower-case ones.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace

QString FormatString(const QString& templ, const QVariantList& values) {
    QString result = templ;
    for (qsizetype i = 0; i < values.size(); ++i)
        result.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'),
                       replacementFor(values.at(i)));
    return result;
}
