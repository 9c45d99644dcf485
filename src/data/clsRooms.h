#pragma once

#include "Collection.h"
#include "clsRoom.h"

// The rooms, each with the ID of its resident, ordered by name.
class clsRooms : public Collection<clsRoom> {
public:
    void Load();
    // The room of that resident: no row or one.
    void LoadByResidentID(qint32 residentId);

    clsRoom& ItemsByRoomname(const QString& name);
    int IndexOf(qint32 id);
    // Exact name; the cursor stays on the row it was on.
    int IndexOfRoomName(const QString& name);
    // Name compared without regard to case and spaces; the cursor stays on the row it was on.
    int IndexOfRoomNameStrongCompare(const QString& name);

    // Writes the pending changes of the current row only.
    void Save();
    // Inserts a room and returns its index; the new room stays last until the next Load.
    int Add(const QString& name);
    bool Remove(qint32 id);

private:
    int searchKeepingCursor(const std::function<bool(const RecordSet&)>& criterion);
};
