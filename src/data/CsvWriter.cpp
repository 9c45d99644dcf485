#include "CsvWriter.h"

#include <QIODevice>

CsvWriter::CsvWriter(QIODevice& device) : m_device(device) {}

bool CsvWriter::writeRecord(const QStringList& fields) {
    return writeLine(formatRecord(fields));
}

bool CsvWriter::writeLine(const QString& text) {
    const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
    return m_device.write(bytes) == bytes.size();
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
