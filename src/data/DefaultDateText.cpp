#include "DefaultDateText.h"

#include <QDateTime>
#include <QLocale>

namespace {

QString shortFormatWithFullYear() {
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// Day and month in numbers, in the workstation's order: how dates were typed and written
// wherever the short format spells the month out.
QString numericFormat(const QLocale& locale, const QString& year) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const bool monthFirst = format.indexOf(u'M') < format.indexOf(u'd');
    return (monthFirst ? QStringLiteral("M/d/") : QStringLiteral("d/M/")) + year;
}

} // namespace

QString DefaultDateText(const QDate& date) {
    return QLocale::system().toString(date, shortFormatWithFullYear());
}

std::optional<QDate> ParseDateText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale = QLocale::system();
    const QDate candidates[] = {
        QDate::fromString(trimmed, Qt::ISODate),
        QDateTime::fromString(trimmed, Qt::ISODate).date(),
        QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date(),
        locale.toDate(trimmed, shortFormatWithFullYear()),
        locale.toDate(trimmed, QLocale::ShortFormat),
        locale.toDate(trimmed, QLocale::LongFormat),
        QDate::fromString(trimmed, numericFormat(locale, QStringLiteral("yyyy"))),
        QDate::fromString(trimmed, numericFormat(locale, QStringLiteral("yy"))),
    };
    for (const QDate& date : candidates)
        if (date.isValid())
            return date;
    return std::nullopt;
}
