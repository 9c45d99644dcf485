#include "clsResidents.h"

#include "Database.h"
#include "SqlTransaction.h"

void clsResidents::Load(qint32 id) {
    // Names sort without regard to case, as the screens show them.
    if (id >= 0)
        openRecordSet("SELECT * FROM Residents WHERE ID = ? ORDER BY Firstname COLLATE NOCASE",
                      {id}, "Residents");
    else
        openRecordSet("SELECT * FROM Residents ORDER BY Firstname COLLATE NOCASE", {}, "Residents");
}

void clsResidents::Sort(bool bySurname) {
    if (bySurname)
        recordSet().sort({{"Surname"}, {"Firstname"}});
    else
        recordSet().sort({{"Firstname"}, {"Surname"}});
}

clsResident& clsResidents::ItemsByID(qint32 id) {
    return Items(IndexOf(id));
}

int clsResidents::IndexOf(qint32 id) {
    return indexOfValue("ID", id);
}

int clsResidents::IndexOfFirstname(const QString& firstname) {
    return indexOfValue("Firstname", firstname);
}

bool clsResidents::Save(QString& errorText, bool skipChecks) {
    if (!skipChecks) {
        if (Count() < 1) {
            errorText.clear();
            return false;
        }
        if (SelectedItem().Firstname().trimmed().isEmpty()) {
            errorText = "The selected Resident could not be saved. Please ensure that this "
                        "resident has a firstname.";
            return false;
        }
    }
    saveBatch();
    return true;
}

qint32 clsResidents::Add(const QString& firstname, qint32 id) {
    addNowOrDiscard([&](clsResident& resident) {
        if (id != -1 && !resident.IDMetaData().autoIncrement)
            resident.setID(id);
        resident.setFirstname(firstname);
    });
    return SelectedItem().ID();
}

bool clsResidents::Remove(qint32 id) {
    IndexOf(id);
    deleteCurrentNowOrRestore();
    Load(-1);
    return true;
}

bool clsResidents::setRoomID(qint32 residentId, qint32 roomId) noexcept {
    try {
        // Both or neither: a failed second step must not leave the room's old resident roomless.
        SqlTransaction transaction(connection());
        Database::execute(connection(), "UPDATE Residents SET RoomID = 0 WHERE RoomID = ?",
                          {roomId});
        Database::execute(connection(), "UPDATE Residents SET RoomID = ? WHERE ID = ?",
                          {roomId, residentId});
        transaction.commit();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}
