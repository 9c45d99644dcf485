#include "CsvWriter.h"

#include <QIODevice>
#include <QSaveFile>

#include <sys/stat.h>

CsvWriter::CsvWriter(QIODevice& device) : m_device(device) {}

bool CsvWriter::writeRecord(const QStringList& fields) {
    return writeLine(formatRecord(fields));
}

bool CsvWriter::writeLine(const QString& text) {
    QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
    if (!m_started)
        bytes.prepend("\xEF\xBB\xBF");
    m_started = true;
    return m_device.write(bytes) == bytes.size();
}

bool CsvWriter::openOwnerOnly(QSaveFile& file) {
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The file being written is the save file's temporary one, which takes the final name.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        file.cancelWriting();
        return false;
    }
    return true;
}

QString CsvWriter::errorString() const {
    return m_device.errorString();
}

QString CsvWriter::quoteField(const QString& field) {
    const bool needsQuotes = field.contains(u',') || field.contains(u'"') ||
                             field.contains(u'\r') || field.contains(u'\n');
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvWriter::formatRecord(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(quoteField(field));
    return quoted.join(u',');
}
