#pragma once

#include <QString>

class clsCallpoints;

// Creates a run of consecutive call points named after a base name and a room number
// (0001 Bathroom 10, 0002 Bathroom 11, ...), keeping or renaming those that already exist.
class CallPointBulkAdd {
public:
    struct Request {
        qint16 firstNumber = 0;
        qint16 count = 0;
        QString baseName;
        qint16 firstRoom = 0;
        bool overwrite = false;
    };

    // Whether every number of the run is one the call system can send; a count of 0 or less
    // asks for no numbers at all and so always fits.
    static bool fitsNumbering(const Request& request);

    // Adds the missing call points and, when asked to overwrite, renames the existing ones; the
    // renames are saved with the collection. A run that does not fit the numbering creates
    // nothing.
    static void run(clsCallpoints& callPoints, const Request& request);
};
