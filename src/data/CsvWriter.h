#pragma once

#include <QStringList>

class QIODevice;
class QSaveFile;

// Writes comma-separated records in UTF-8 behind a byte-order mark (so a spreadsheet program on
// a Windows workstation reads the accents right), each line ending in CR LF.
// A field is put in double quotes, with its inner quotes doubled, when and only when it holds a
// comma, a double quote, a CR or an LF, so an address with a comma or a note with a line break
// reads back as the one field it was; every other field is written exactly as it stands.
class CsvWriter {
public:
    explicit CsvWriter(QIODevice& device);

    // False when the device refuses the bytes; errorString() then says why.
    bool writeRecord(const QStringList& fields);
    // Writes the text as it stands followed by CR LF (a header or comment line).
    bool writeLine(const QString& text);
    QString errorString() const;

    // Opens the export file for writing, readable by its owner only: it holds residents'
    // details. False with the file's error when it cannot be opened.
    static bool openOwnerOnly(QSaveFile& file);

    static QString quoteField(const QString& field);
    // The record's line without its line ending.
    static QString formatRecord(const QStringList& fields);

private:
    QIODevice& m_device;
    bool m_started = false;
};
