#include "CallPointsCsv.h"

#include "CallPointNumbering.h"
#include "CsvFileError.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "clsCallpoints.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace {

constexpr int FieldCount = 4;

QString atLine(int line) {
    return "Line " + QString::number(line) + ": ";
}

int callPointNumber(const QString& field, int line) {
    const QString digits = field.trimmed();
    bool numeric = false;
    const int number = CallPointNumbering::isDigits(digits) ? digits.toInt(&numeric) : -1;
    if (!numeric || number > CallPointNumbering::Highest)
        throw CsvFileError(CsvFileError::BadValue,
                           atLine(line) + "'" + field + "' is not a call point number from " +
                               CallPointNumbering::fourDigits(CallPointNumbering::Lowest) + " to " +
                               QString::number(CallPointNumbering::Highest) + ".");
    return number;
}

bool personalised(const QString& field, int line) {
    const QString text = field.trimmed();
    if (text.compare("True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare("False", Qt::CaseInsensitive) == 0)
        return false;
    bool numeric = false;
    const double value = text.toDouble(&numeric);
    if (!numeric)
        throw CsvFileError(CsvFileError::BadValue, atLine(line) + "the personalised field '" +
                                                       field +
                                                       "' is neither True, False nor a number.");
    return value != 0;
}

qint32 resident(const QString& field, int line) {
    bool numeric = false;
    const qint32 id = field.trimmed().toInt(&numeric);
    if (!numeric)
        throw CsvFileError(CsvFileError::BadValue,
                           atLine(line) + "the resident '" + field + "' is not a whole number.");
    return id;
}

} // namespace

int CallPointsCsv::exportTo(clsCallpoints& callPoints, const QString& path) {
    QSaveFile file(path);
    if (!CsvWriter::openOwnerOnly(file))
        throw CsvFileError(CsvFileError::FileNotWritten,
                           "The file '" + path + "' could not be written: " + file.errorString());
    CsvWriter writer(file);
    const int count = callPoints.Count();
    for (int i = 0; i < count; ++i) {
        const clsCallPointItem& item = callPoints.Items(i);
        if (!writer.writeRecord({item.Number(), item.DisplayName(),
                                 item.IsPersonalised() ? "True" : "False",
                                 QString::number(item.Resident())}))
            throw CsvFileError(CsvFileError::FileNotWritten,
                               "The file '" + path +
                                   "' could not be written: " + writer.errorString());
    }
    if (!file.commit())
        throw CsvFileError(CsvFileError::FileNotWritten,
                           "The file '" + path + "' could not be written: " + file.errorString());
    return count;
}

QList<CallPointsCsv::Record> CallPointsCsv::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CsvFileError(CsvFileError::FileNotOpened,
                           "The file '" + path + "' could not be opened: " + file.errorString());
    CsvReader reader(file.readAll());
    QList<Record> records;
    QSet<int> numbersSeen;
    QStringList fields;
    while (reader.readRecord(fields)) {
        const int line = reader.recordLine();
        if (fields.size() == 1 && fields.first().trimmed().isEmpty())
            continue;
        if (reader.recordHasOpenQuote())
            throw CsvFileError(CsvFileError::BadValue,
                               atLine(line) + "a quoted field is never closed.");
        if (fields.size() < FieldCount)
            throw CsvFileError(CsvFileError::BadFieldCount,
                               atLine(line) + "there are " + QString::number(fields.size()) +
                                   " fields where a call point needs " +
                                   QString::number(FieldCount) + ".");
        const int number = callPointNumber(fields[0], line);
        if (numbersSeen.contains(number))
            throw CsvFileError(CsvFileError::RepeatedKey,
                               atLine(line) + "call point " +
                                   CallPointNumbering::fourDigits(number) +
                                   " is already on an earlier line.");
        numbersSeen.insert(number);
        records.append({fields[0].trimmed(), fields[1], personalised(fields[2], line),
                        resident(fields[3], line), line});
    }
    return records;
}

CallPointsCsv::ImportCounts CallPointsCsv::apply(clsCallpoints& callPoints,
                                                 const QList<Record>& records,
                                                 const std::function<void(int)>& recordDone) {
    // Checked before anything changes: a call point whose name goes blank is dropped by the
    // engine when unnamed call points are ignored, and renaming in the list refuses it too.
    for (const Record& record : records) {
        if (record.displayName.trimmed().isEmpty() &&
            callPoints.IndexOfCallPointNumber(record.number) >= 0)
            throw CsvFileError(CsvFileError::BadValue, atLine(record.line) +
                                                           "the name of call point " +
                                                           record.number + " would be blank.");
    }
    ImportCounts counts;
    for (const Record& record : records) {
        if (recordDone)
            recordDone(counts.added + counts.changed);
        const int index = callPoints.IndexOfCallPointNumber(record.number);
        if (index < 0) {
            callPoints.Add(record.number, record.displayName, record.personalised, record.resident);
            ++counts.added;
            continue;
        }
        clsCallPointItem& item = callPoints.Items(index);
        item.setDisplayName(record.displayName);
        item.setIsPersonalised(record.personalised);
        item.setResident(record.resident);
        ++counts.changed;
    }
    callPoints.Save();
    return counts;
}
