// The residents and call points files as someone may hand them to the import: any bytes at all.
#include "CallPointsCsv.h"
#include "CsvFileError.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "Database.h"
#include "FuzzDatabase.h"
#include "ResidentsCsv.h"
#include "clsResidents.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Every record read, written back and read again, is the record it was.
void readAndRoundTrip(const QByteArray& bytes) {
    CsvReader reader(bytes);
    QStringList fields;
    while (reader.readRecord(fields)) {
        if (reader.recordHasOpenQuote())
            continue;
        CsvReader again((CsvWriter::formatRecord(fields) + QStringLiteral("\r\n")).toUtf8());
        QStringList reread;
        if (!again.readRecord(reread) || reread != fields)
            std::abort();
    }
}

QString fileWith(const QByteArray& bytes) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("import.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

void importResidents(const QString& path) {
    const QSqlDatabase db = fuzzDatabase();
    clsResidents residents;
    residents.Init(db);
    residents.Load();
    ResidentsCsv::ImportCounts counts;
    try {
        ResidentsCsv::importFrom(residents, db, path, ResidentsCsv::ImportMode::Modify, counts);
    } catch (const CsvFileError&) {
    }
    Database::execute(db, "DELETE FROM Residents");
}

void readCallPoints(const QString& path) {
    try {
        for (const CallPointsCsv::Record& record : CallPointsCsv::read(path)) {
            const int number = record.number.toInt();
            if (number < 0 || number > 9999)
                std::abort();
        }
    } catch (const CsvFileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAndRoundTrip(bytes);
    const QString path = fileWith(bytes);
    readCallPoints(path);
    importResidents(path);
    return 0;
}
