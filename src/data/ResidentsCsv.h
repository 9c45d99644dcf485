#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class clsResident;
class clsResidents;

// The residents file: the header line, then one resident per line with 15 fields: ID, Firstname,
// Surname, DOB, Religion, ContactDoctor, Allergies, MedicalCondition, SpecialMedication, Notes,
// NextOfKinName, NextOfKinAddress1, NextOfKinAddress2, NextOfKinPhoneHome, NextOfKinPhoneMobile.
// Written through CsvWriter (a field with a comma, quote or line break is quoted) and read
// through CsvReader (a file without any quoting reads field by field, as older installations
// wrote it). The residents window and velmora-db both use it.
class ResidentsCsv {
public:
    // Bulk adds every line as a new resident, numbering them on from the first line's ID;
    // Modify changes the residents whose IDs are in the file and adds the others.
    enum class ImportMode { Bulk, Modify };
    struct ImportCounts {
        int added = 0;
        int changed = 0;
    };

    static const QString HeaderLine;
    // The first part of the failure messages; the error's number and text follow.
    static const QString ExportFailedText;
    static const QString ImportFailedText;
    static constexpr int FieldCount = 15;

    // Writes the header and every resident in collection order, replacing the file only once it
    // is complete; returns how many residents were written. Throws CsvFileError.
    static int exportTo(clsResidents& residents, const QString& path);

    // Reads the file line by line into the collection and the database. Lines whose first field
    // is not a number (the header, comments, empty lines) are passed over; a DOB that is not a
    // date leaves the resident's DOB as it is. No resident is removed.
    //
    // At a bad line (fewer than 15 fields, an ID that is not a whole number, a quote never
    // closed, a value the database refuses) it throws CsvFileError naming the line; everything
    // the earlier lines did is saved and stays, and the bad line changes nothing.
    //
    // Work is written in short transactions; between them linesRead hears the number of the line
    // reached, with no transaction open, so the caller may let other events (paging) run.
    static void importFrom(clsResidents& residents, const QSqlDatabase& db, const QString& path,
                           ImportMode mode, ImportCounts& counts,
                           const std::function<void(int)>& linesRead = {});

    // The record of the selected resident, fields in file order.
    static QStringList recordOf(clsResident& resident);
};
