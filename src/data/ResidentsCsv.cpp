#include "ResidentsCsv.h"

#include "CsvFileError.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DefaultDateText.h"
#include "SqlTransaction.h"
#include "clsResidents.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

const QString ResidentsCsv::HeaderLine =
    QStringLiteral("'ID,Firstname,Surname,DOB,Religion,ContactDoctor,Allergies,MedicalCondition,"
                   "SpecialMedication,Notes,NextOfKinName,NextOfKinAddress1,NextOfKinAddress2,"
                   "NextOfKinPhoneHome,NextOfKinPhoneMobile");

const QString ResidentsCsv::ExportFailedText =
    QStringLiteral("There was a problem Exporting the list of Residents. ");
const QString ResidentsCsv::ImportFailedText =
    QStringLiteral("There was a problem Importing the list of Residents. ");

namespace {

// How long one transaction of an import may run before events get their turn.
constexpr qint64 BatchMilliseconds = 250;

QString atLine(int line) {
    return "Line " + QString::number(line) + ": ";
}

// A number in the sense of the first field: the header and comment lines are not.
std::optional<double> numericField(const QString& field) {
    bool ok = false;
    const double value = QLocale::c().toDouble(field.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

qint32 residentId(double value, const QString& field, int line) {
    if (value != std::floor(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        throw CsvFileError(CsvFileError::BadValue,
                           atLine(line) + "the ID '" + field + "' is not a whole number.");
    return static_cast<qint32>(value);
}

// The next resident added is numbered from the given ID on. SQLite numbers a new row one past
// the larger of the table's sequence and its highest ID, so existing residents are never
// numbered twice whatever the file says.
void seedResidentIds(const QSqlDatabase& db, qint32 firstId) {
    if (firstId < 1)
        return;
    const QVariantList params = {firstId - 1};
    if (Database::execute(db, "UPDATE sqlite_sequence SET seq = ? WHERE name = 'Residents'",
                          params) == 0)
        Database::execute(db, "INSERT INTO sqlite_sequence (name, seq) VALUES ('Residents', ?)",
                          params);
}

void setFields(clsResident& resident, const QStringList& fields) {
    resident.setFirstname(fields[1]);
    resident.setSurname(fields[2]);
    if (const std::optional<QDate> dob = ParseDateText(fields[3]))
        resident.setDOB(*dob);
    resident.setReligion(fields[4]);
    resident.setContactDoctor(fields[5]);
    resident.setAllergies(fields[6]);
    resident.setMedicalCondition(fields[7]);
    resident.setSpecialMedication(fields[8]);
    resident.setNotes(fields[9]);
    resident.setNextOfKinName(fields[10]);
    resident.setNextOfKinAddress1(fields[11]);
    resident.setNextOfKinAddress2(fields[12]);
    resident.setNextOfKinPhoneHome(fields[13]);
    resident.setNextOfKinPhoneMobile(fields[14]);
}

void savePending(clsResidents& residents) {
    QString unused;
    residents.Save(unused, true);
}

} // namespace

QStringList ResidentsCsv::recordOf(clsResident& resident) {
    return {QString::number(resident.ID()),
            resident.Firstname(),
            resident.Surname(),
            resident.DOB().toString(Qt::ISODate),
            resident.Religion(),
            resident.ContactDoctor(),
            resident.Allergies(),
            resident.MedicalCondition(),
            resident.SpecialMedication(),
            resident.Notes(),
            resident.NextOfKinName(),
            resident.NextOfKinAddress1(),
            resident.NextOfKinAddress2(),
            resident.NextOfKinPhoneHome(),
            resident.NextOfKinPhoneMobile()};
}

int ResidentsCsv::exportTo(clsResidents& residents, const QString& path) {
    QSaveFile file(path);
    const auto notWritten = [&](const QString& reason) {
        return CsvFileError(CsvFileError::FileNotWritten,
                            "The file '" + path + "' could not be written: " + reason);
    };
    if (!CsvWriter::openOwnerOnly(file))
        throw notWritten(file.errorString());
    CsvWriter writer(file);
    if (!writer.writeLine(HeaderLine))
        throw notWritten(writer.errorString());
    const int count = residents.Count();
    for (int i = 0; i < count; ++i) {
        if (!writer.writeRecord(recordOf(residents.Items(i))))
            throw notWritten(writer.errorString());
    }
    if (!file.commit())
        throw notWritten(file.errorString());
    return count;
}

void ResidentsCsv::importFrom(clsResidents& residents, const QSqlDatabase& db, const QString& path,
                              ImportMode mode, ImportCounts& counts,
                              const std::function<void(int)>& linesRead) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CsvFileError(CsvFileError::FileNotOpened,
                           "The file '" + path + "' could not be opened: " + file.errorString());
    CsvReader reader(file.readAll());
    file.close();

    std::unique_ptr<SqlTransaction> transaction;
    QElapsedTimer batch;
    batch.start();
    bool seeded = false;
    QStringList fields;
    int line = 0;
    // The first line of the batch in progress, which a database failure takes back whole.
    int batchStart = 1;
    try {
        transaction = std::make_unique<SqlTransaction>(db);
        try {
            while (reader.readRecord(fields)) {
                line = reader.recordLine();
                // Even on a line that would be passed over: the open field has swallowed every
                // line after it.
                if (reader.recordHasOpenQuote())
                    throw CsvFileError(CsvFileError::BadValue,
                                       atLine(line) + "a quoted field is never closed.");
                const std::optional<double> id = numericField(fields[0]);
                if (!id)
                    continue;
                if (fields.size() < FieldCount)
                    throw CsvFileError(
                        CsvFileError::BadFieldCount,
                        atLine(line) + "there are " + QString::number(fields.size()) +
                            " fields where a resident needs " + QString::number(FieldCount) + ".");
                const qint32 fileId = residentId(*id, fields[0], line);
                if (mode == ImportMode::Bulk && !seeded) {
                    seedResidentIds(db, fileId);
                    seeded = true;
                }
                const int index = mode == ImportMode::Bulk ? -1 : residents.IndexOf(fileId);
                if (index < 0) {
                    residents.Add(fields[1], fileId);
                    setFields(residents.SelectedItem(), fields);
                    ++counts.added;
                } else {
                    clsResident& resident = residents.Items(index);
                    const QStringList before = recordOf(resident);
                    setFields(resident, fields);
                    if (recordOf(resident) != before)
                        ++counts.changed;
                }
                if (batch.elapsed() >= BatchMilliseconds) {
                    savePending(residents);
                    transaction->commit();
                    if (linesRead)
                        linesRead(line);
                    transaction = std::make_unique<SqlTransaction>(db);
                    batch.restart();
                    batchStart = line + 1;
                }
            }
            savePending(residents);
        } catch (const CsvFileError&) {
            // The earlier lines stay, whole; the bad line has changed nothing.
            savePending(residents);
            transaction->commit();
            throw;
        }
        transaction->commit();
    } catch (const DatabaseError& e) {
        // The batch in progress goes back whole, so no resident is kept half-made; the batches
        // committed before it stay.
        transaction.reset();
        throw CsvFileError(CsvFileError::BadValue,
                           atLine(line) + "the database refused the resident: " + e.message() +
                               " Nothing from line " + QString::number(batchStart) +
                               " on has been imported.");
    }
    if (linesRead)
        linesRead(line);
}
