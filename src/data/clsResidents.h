#pragma once

#include "Collection.h"
#include "clsResident.h"

// The residents, ordered by first name when loaded.
class clsResidents : public Collection<clsResident> {
public:
    // All residents (ID -1) or the one with that ID.
    void Load(qint32 id = -1);
    // Orders the loaded rows in memory, by "Surname, Firstname" or by "Firstname, Surname".
    void Sort(bool bySurname);

    clsResident& ItemsByID(qint32 id);
    int IndexOf(qint32 id);
    int IndexOfFirstname(const QString& firstname);

    // Checks the current row (unless told to skip the checks) and writes the pending changes of
    // every row. A failed check writes nothing and gives its reason in errorText.
    bool Save(QString& errorText, bool skipChecks = false);
    // Inserts a resident and returns its ID. The given ID (-1 for none) is kept only when the
    // database does not number the residents itself.
    qint32 Add(const QString& firstname, qint32 id = -1);
    // Deletes the resident and reloads all; an ID that is not loaded is an error.
    bool Remove(qint32 id);
    // Gives the room to the resident and takes it from whoever had it; false when that fails.
    bool setRoomID(qint32 residentId, qint32 roomId) noexcept;
};
