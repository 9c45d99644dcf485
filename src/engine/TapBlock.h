#pragma once

#include "AsciiControl.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The blocks of TAP 1.8 (Telocator Alphanumeric Protocol) in automatic mode: <STX> pager ID
// <CR> message <CR> <ETX>, the three-character checksum and <CR>.
class TapBlock : public AsciiControl {
public:
    // Section 4.0: a block holds at most 256 characters, from <STX> to the closing <CR>.
    static constexpr int MaxBlockLength = 256;

    // Sections 5.0 and 6.0: the arithmetic sum of the 7-bit values of every character from <STX>
    // to the block's terminator (<ETX>, <US> or <ETB>) inclusive; its low 12 bits as three
    // nibbles, each added to '0'.
    static QByteArray checksum(const QByteArray& blockUpToTerminator);

    // The blocks of one page, one after the other. A message too long for one block continues
    // in the next: every block but the last ends in <US> (section 4.0, fields that span blocks).
    // Characters below a space are sent as <SUB> and the character plus 0x40 (the transparency
    // of version 1.8); characters outside 7-bit ASCII become '?', since the line carries 7 bits.
    static QByteArray page(const QString& pagerId, const QString& message);

    // A page's blocks taken apart again, each with its checksum and <CR>.
    static QByteArrayList split(const QByteArray& page);

private:
    static QByteArray transparent(const QString& text);
    static QByteArray closed(QByteArray block, char terminator);
};
