// Typed times of day and message templates, as staff type them into the settings and schedules.
#include "FormatString.h"
#include "TimeOfDay.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QTime time = ParseTimeOfDay(text);
    if (IsTimeOfDay(text) != time.isValid())
        std::abort();

    // The text is the template; its halves and a null value fill the first placeholders.
    const qsizetype half = text.size() / 2;
    const QVariantList values{text.left(half), text.mid(half), QVariant(), qint32(size)};
    FormatString(text, values);
    // Without placeholders of its own the template comes back as it was.
    if (!text.contains(QLatin1Char('{')) && FormatString(text, values) != text)
        std::abort();
    return 0;
}
