#include "CallPointFilter.h"

#include <QRegularExpression>

CallPointFilter::CallPointFilter(const QString& typed) {
    static const QRegularExpression number("^[0-9]{1,4}$");
    const QStringList items = typed.trimmed().split(',');
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        if (!number.match(item).hasMatch()) {
            m_codes.clear();
            m_error = "\"" + item +
                      "\" is not a call point number. Enter numbers of up to four digits, "
                      "separated by commas (for example 1, 3, 4, 15).";
            return;
        }
        m_codes << item.rightJustified(4, '0');
    }
}
