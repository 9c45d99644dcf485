#pragma once

#include <QString>
#include <stdexcept>

// A CSV export or import that could not be completed. The windows show the number and the text
// after their "There was a problem ..." sentence; the text names the line when a line is at fault.
class CsvFileError : public std::runtime_error {
public:
    enum Number {
        BadFieldCount = 9,   // a line with too few fields
        BadValue = 13,       // a field that does not convert
        FileNotOpened = 53,  // the file could not be opened or read
        FileNotWritten = 75, // the file could not be written
        RepeatedKey = 457,   // a record met twice in one file
    };

    CsvFileError(Number number, const QString& text)
        : std::runtime_error(text.toStdString()), m_number(number), m_text(text) {}

    Number number() const noexcept { return m_number; }
    const QString& text() const noexcept { return m_text; }
    // "13 - Line 4: ...", as the failure messages show it.
    QString numberAndText() const { return QString::number(m_number) + " - " + m_text; }

private:
    Number m_number;
    QString m_text;
};
