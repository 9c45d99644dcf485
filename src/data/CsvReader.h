#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads comma-separated records (RFC 4180): a field in double quotes may hold commas, doubled
// quotes and line breaks; every other field is taken exactly as it stands between the commas,
// without trimming, so a file written without any quoting reads field for field as it was
// written. Lines end in CR LF, LF or CR.
//
// The bytes are UTF-8 (a byte-order mark is skipped); bytes that are not valid UTF-8 are read as
// Windows-1252 instead, the code page older installations wrote, so their accents survive.
class CsvReader {
public:
    explicit CsvReader(const QByteArray& bytes);

    // The next record into fields; false at the end of the text. An empty line is one record
    // with one empty field.
    bool readRecord(QStringList& fields);

    // The 1-based line on which the record last read starts.
    int recordLine() const noexcept { return m_recordLine; }
    // True when the record last read opened a quoted field that the text never closed; the
    // field then runs to the end of the text.
    bool recordHasOpenQuote() const noexcept { return m_openQuote; }
    bool readAsWindows1252() const noexcept { return m_windows1252; }

    static QString decodeWindows1252(const QByteArray& bytes);

private:
    bool atLineEnd() const;
    void skipLineEnd();

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_recordLine = 0;
    bool m_openQuote = false;
    bool m_windows1252 = false;
};
