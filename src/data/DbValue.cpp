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

QVariant fromBool(bool value) {
    return QVariant(value ? 1 : 0);
}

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

std::optional<std::pair<QDate, QTime>> toWallClock(const QVariant& stored) {
    if (stored.isNull())
        return std::nullopt;
    // The stored form is read by hand: a year's report or a week's copy to the group reads
    // hundreds of thousands of them, and QDateTime's parser and local-time rules cost far more
    // than the work itself.
    const QString text = stored.toString();
    if (text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
        text[13] == ':' && text[16] == ':') {
        const QStringView view(text);
        const QDate date(view.mid(0, 4).toInt(), view.mid(5, 2).toInt(), view.mid(8, 2).toInt());
        const QTime time(view.mid(11, 2).toInt(), view.mid(14, 2).toInt(), view.mid(17, 2).toInt());
        if (date.isValid() && time.isValid())
            return std::make_pair(date, time);
    }
    const QDateTime general = toDateTime(stored);
    if (!general.isValid())
        return std::nullopt;
    return std::make_pair(general.date(), general.time());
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
