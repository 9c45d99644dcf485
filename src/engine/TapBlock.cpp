#include "TapBlock.h"

QByteArray TapBlock::checksum(const QByteArray& blockUpToTerminator) {
    unsigned sum = 0;
    for (const char c : blockUpToTerminator)
        sum += static_cast<unsigned char>(c) & 0x7fu;
    QByteArray digits(3, '0');
    digits[0] = static_cast<char>('0' + ((sum >> 8) & 0x0fu));
    digits[1] = static_cast<char>('0' + ((sum >> 4) & 0x0fu));
    digits[2] = static_cast<char>('0' + (sum & 0x0fu));
    return digits;
}

QByteArray TapBlock::transparent(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20) {
            bytes += SUB;
            bytes += static_cast<char>(code + 0x40);
        } else if (code < 0x7f) {
            bytes += static_cast<char>(code);
        } else {
            bytes += '?';
        }
    }
    return bytes;
}

QByteArray TapBlock::closed(QByteArray block, char terminator) {
    block += terminator;
    return block + checksum(block) + CR;
}

QByteArray TapBlock::page(const QString& pagerId, const QString& message) {
    // Room left in a block for its fields: <STX>, the terminator, three checksum digits and <CR>
    // take six of the 256 characters.
    constexpr int room = MaxBlockLength - 6;
    const QByteArray fields = transparent(pagerId) + CR + transparent(message) + CR;
    QByteArray page;
    qsizetype from = 0;
    while (fields.size() - from > room) {
        qsizetype length = room;
        // A <SUB> pair stays whole in one block.
        if (fields.at(from + length - 1) == SUB)
            --length;
        page += closed(STX + fields.mid(from, length), US);
        from += length;
    }
    return page + closed(STX + fields.mid(from), ETX);
}

QByteArrayList TapBlock::split(const QByteArray& page) {
    QByteArrayList blocks;
    qsizetype from = 0;
    while (from < page.size()) {
        qsizetype end = from;
        while (end < page.size() && page.at(end) != ETX && page.at(end) != US &&
               page.at(end) != ETB)
            ++end;
        // The terminator, the three checksum digits and <CR>.
        const qsizetype next = std::min(end + 5, page.size());
        blocks << page.mid(from, next - from);
        from = next;
    }
    return blocks;
}
