#include "TimeOfDay.h"

#include <QRegularExpression>

QTime ParseTimeOfDay(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})(?::(\d{2})(?::(\d{2}))?)?\s*([AaPp][Mm])?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const bool hasMinutes = match.hasCaptured(2);
    const bool hasMarker = match.hasCaptured(4);
    if (!hasMinutes && !hasMarker)
        return {};

    int hour = match.captured(1).toInt();
    const int minute = hasMinutes ? match.captured(2).toInt() : 0;
    const int second = match.hasCaptured(3) ? match.captured(3).toInt() : 0;
    if (hasMarker) {
        if (hour < 1 || hour > 12)
            return {};
        const bool afternoon = match.captured(4).at(0).toUpper() == QLatin1Char('P');
        hour = hour % 12 + (afternoon ? 12 : 0);
    }
    // QTime rejects hours past 23 and minutes or seconds past 59.
    return QTime(hour, minute, second);
}

bool IsTimeOfDay(const QString& text) {
    return ParseTimeOfDay(text).isValid();
}
