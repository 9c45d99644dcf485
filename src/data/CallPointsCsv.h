#pragma once

#include <QList>
#include <QString>

#include <functional>

class clsCallpoints;

// The call points file: no header line, one call point per line with four fields: the number,
// the name, "True" or "False" for a personalised call point and the current resident's ID.
// Written through CsvWriter (a name with a comma is quoted) and read through CsvReader (a file
// without any quoting reads field by field).
class CallPointsCsv {
public:
    struct Record {
        QString number;
        QString displayName;
        bool personalised = false;
        qint32 resident = 0;
        // The line of the file it was read from.
        int line = 0;
    };
    struct ImportCounts {
        int added = 0;
        int changed = 0;
    };

    // Writes every call point in collection order, replacing the file only once it is complete;
    // returns how many were written. Throws CsvFileError.
    static int exportTo(clsCallpoints& callPoints, const QString& path);

    // Reads and checks the whole file before anything is changed. Throws CsvFileError naming the
    // first line at fault: fewer than four fields, a number that is not 0000-9999, a personalised
    // field that is neither True, False nor a number, a resident that is not a whole number, or a
    // number already met on an earlier line (0007 and 7 are the same call point). Blank lines
    // hold no call point and are passed over.
    static QList<Record> read(const QString& path);

    // Adds the call points whose numbers are new and gives the others the name, personalisation
    // and resident of their line, then saves. recordDone hears the count of records applied.
    static ImportCounts apply(clsCallpoints& callPoints, const QList<Record>& records,
                              const std::function<void(int)>& recordDone = {});
};
