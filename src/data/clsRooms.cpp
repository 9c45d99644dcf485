#include "clsRooms.h"

#include "Database.h"

namespace {
const QString roomsWithResident = "SELECT Rooms.*, Residents.ID AS ResID FROM Rooms "
                                  "LEFT JOIN Residents ON Rooms.ID = Residents.RoomID";

QString comparableName(QString name) {
    return name.remove(' ').trimmed().toLower();
}
} // namespace

void clsRooms::Load() {
    openRecordSet(roomsWithResident + " ORDER BY RoomName COLLATE NOCASE", {}, "Rooms");
}

void clsRooms::LoadByResidentID(qint32 residentId) {
    openRecordSet(roomsWithResident + " WHERE Residents.ID = ?", {residentId}, "Rooms");
}

clsRoom& clsRooms::ItemsByRoomname(const QString& name) {
    return Items(IndexOfRoomName(name));
}

int clsRooms::IndexOf(qint32 id) {
    return indexOfValue("ID", id);
}

int clsRooms::searchKeepingCursor(const std::function<bool(const RecordSet&)>& criterion) {
    if (Count() == 0)
        return -1;
    // The rows do not move during a search, so the position identifies the row (even a new one
    // without an ID yet, or no row at all).
    const int position = recordSet().absolutePosition();
    const int result = indexOfIf(criterion);
    recordSet().setAbsolutePosition(position);
    return result;
}

int clsRooms::IndexOfRoomName(const QString& name) {
    return searchKeepingCursor(
        [&name](const RecordSet& rs) { return RecordSet::sameValue(rs.value("RoomName"), name); });
}

int clsRooms::IndexOfRoomNameStrongCompare(const QString& name) {
    const QString wanted = comparableName(name);
    return searchKeepingCursor([&wanted](const RecordSet& rs) {
        return comparableName(rs.value("RoomName").toString()) == wanted;
    });
}

void clsRooms::Save() {
    saveBatch(true);
}

int clsRooms::Add(const QString& name) {
    recordSet().addNew();
    SelectedItem().setName(name);
    Save();
    return Count() - 1;
}

bool clsRooms::Remove(qint32 id) {
    Database::execute(connection(), "DELETE FROM Rooms WHERE ID = ?", {id});
    Load();
    return true;
}
