#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>

// The screen of a virtual X server that keeps its frame buffer in a file (Xvfb -fbdir), read as
// the XWD image it is, so a test can see what the program put on the screen.
class XwdScreen {
public:
    // Reads the frame buffer file now; false when it is missing or not a 24/32-bit XWD image.
    bool read(const QString& path);

    int width() const { return m_width; }
    int height() const { return m_height; }
    QRgb pixel(int x, int y) const;
    // How many pixels show exactly this colour.
    int count(QRgb color) const;

private:
    quint32 field(int index) const;

    QByteArray m_bytes;
    int m_width = 0;
    int m_height = 0;
    qsizetype m_pixels = 0;
    qsizetype m_bytesPerLine = 0;
    bool m_littleEndian = true;
};
