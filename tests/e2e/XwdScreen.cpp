#include "XwdScreen.h"

#include <QFile>
#include <QtEndian>

namespace {

// Fields of the XWD header, each a 32-bit number stored most significant byte first.
enum Field {
    HeaderSize = 0,
    PixmapDepth = 3,
    PixmapWidth = 4,
    PixmapHeight = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    ColourCount = 19,
    FieldCount = 25
};
constexpr int ColourEntrySize = 12;

} // namespace

quint32 XwdScreen::field(int index) const {
    return qFromBigEndian<quint32>(m_bytes.constData() + 4 * index);
}

bool XwdScreen::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_bytes = file.readAll();
    if (m_bytes.size() < 4 * FieldCount || field(PixmapDepth) != 24 || field(BitsPerPixel) != 32)
        return false;
    m_width = int(field(PixmapWidth));
    m_height = int(field(PixmapHeight));
    m_bytesPerLine = field(BytesPerLine);
    m_littleEndian = field(ByteOrder) == 0;
    m_pixels = qsizetype(field(HeaderSize)) + qsizetype(field(ColourCount)) * ColourEntrySize;
    return m_pixels + m_bytesPerLine * m_height <= m_bytes.size();
}

QRgb XwdScreen::pixel(int x, int y) const {
    const char* at = m_bytes.constData() + m_pixels + y * m_bytesPerLine + 4 * x;
    const quint32 value =
        m_littleEndian ? qFromLittleEndian<quint32>(at) : qFromBigEndian<quint32>(at);
    return qRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

int XwdScreen::count(QRgb color) const {
    int found = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            found += pixel(x, y) == qRgb(qRed(color), qGreen(color), qBlue(color));
    return found;
}
