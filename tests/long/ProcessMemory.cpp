#include "ProcessMemory.h"

#include <QFile>
#include <QRegularExpression>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif

#ifdef VELMORA_ASAN
// From the sanitizer's runtime; GCC ships the runtime without this header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

qint64 residentBytes() {
#ifdef VELMORA_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression rss(QStringLiteral(R"(VmRSS:\s+(\d+) kB)"));
    const QRegularExpressionMatch match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
#endif
}
