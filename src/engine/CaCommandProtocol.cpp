#include "CaCommandProtocol.h"

QString CaCommandProtocol::command(const QString& capCode, const QString& pageText) const {
    // Joined, not formatted: braces in a name or a typed text must reach the pager unchanged.
    return QStringLiteral("CA") + capCode + QStringLiteral(" 3 ") + pageText + QLatin1Char('\r');
}
