#include "DbValue.h"

namespace DbValue {

namespace {
const char* const dateTimeFormat = "yyyy-MM-dd HH:mm:ss";
}

QVariant fromDateTime(const QDateTime& value) {
    return value.isValid() ? QVariant(value.toString(dateTimeFormat)) : QVariant();
}

QVariant fromTime(const QTime& value) {
    return value.isValid() ? QVariant(value.toString("HH:mm:ss")) : QVariant();
}

QVariant fromBool(bool value) { return QVariant(value ? 1 : 0); }

QDateTime toDateTime(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = value.toString().trimmed();
    QDateTime result = QDateTime::fromString(text, dateTimeFormat);
    if (!result.isValid())
        result = QDateTime::fromString(text, Qt::ISODate);
    if (!result.isValid()) {
        const QDate date = QDate::fromString(text, "yyyy-MM-dd");
        if (date.isValid())
            result = QDateTime(date, QTime(0, 0));
    }
    return result;
}

QTime toTime(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QTime)
        return value.toTime();
    const QString text = value.toString().trimmed();
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    const QDateTime dateTime = toDateTime(value);
    return dateTime.isValid() ? dateTime.time() : QTime();
}

bool toBool(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare("true", Qt::CaseInsensitive) == 0 || text.toInt() != 0;
    }
    return value.toLongLong() != 0;
}

} // namespace DbValue
