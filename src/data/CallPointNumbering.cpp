#include "CallPointNumbering.h"

#include <limits>

namespace CallPointNumbering {

QString fourDigits(qint64 number) {
    const QString digits = QString::number(qAbs(number)).rightJustified(4, '0');
    return number < 0 ? "-" + digits : digits;
}

bool isDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

QString nameAfter(const QString& previousName) {
    const qsizetype lastSpace = previousName.lastIndexOf(' ');
    const QString tail = previousName.mid(lastSpace + 1);
    bool numeric = false;
    const qlonglong number = tail.toLongLong(&numeric);
    if (!numeric || number == std::numeric_limits<qlonglong>::max())
        return previousName;
    return previousName.left(lastSpace + 1) + QString::number(number + 1);
}

} // namespace CallPointNumbering
