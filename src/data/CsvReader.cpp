#include "CsvReader.h"

#include <QStringDecoder>

#include <array>

CsvReader::CsvReader(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    m_text = utf8.decode(bytes);
    if (utf8.hasError()) {
        m_windows1252 = true;
        m_text = decodeWindows1252(bytes);
    } else if (m_text.startsWith(QChar(0xFEFF))) {
        m_text.remove(0, 1);
    }
}

QString CsvReader::decodeWindows1252(const QByteArray& bytes) {
    // 0x80 to 0x9F are the code page's own printable characters; the five bytes it leaves
    // undefined keep their control-character meaning, as Windows reads them. The rest is Latin-1.
    static constexpr std::array<char16_t, 32> high = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte <= 0x9F) ? QChar(high[byte - 0x80]) : QChar(byte);
    }
    return text;
}

bool CsvReader::atLineEnd() const {
    return m_text[m_pos] == u'\r' || m_text[m_pos] == u'\n';
}

void CsvReader::skipLineEnd() {
    if (m_text[m_pos] == u'\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n')
        ++m_pos;
    ++m_pos;
    ++m_line;
}

bool CsvReader::readRecord(QStringList& fields) {
    fields.clear();
    m_openQuote = false;
    if (m_pos >= m_text.size())
        return false;
    m_recordLine = m_line;
    QString field;
    while (true) {
        if (m_pos < m_text.size() && m_text[m_pos] == u'"' && field.isEmpty()) {
            // A quoted field: up to the quote that is not doubled. Anything after it up to the
            // next comma is kept as it stands rather than lost.
            ++m_pos;
            m_openQuote = true;
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos];
                if (c == u'"') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'"') {
                        field.append(u'"');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    m_openQuote = false;
                    break;
                }
                if (c == u'\n' ||
                    (c == u'\r' && !(m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n')))
                    ++m_line;
                field.append(c);
                ++m_pos;
            }
        }
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !atLineEnd())
            field.append(m_text[m_pos++]);
        fields.append(field);
        field.clear();
        if (m_pos >= m_text.size())
            return true;
        if (m_text[m_pos] == u',') {
            ++m_pos;
            continue;
        }
        skipLineEnd();
        return true;
    }
}
