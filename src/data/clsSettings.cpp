#include "clsSettings.h"

#include "Database.h"

void clsSettings::Load() { openRecordSet("SELECT * FROM Settings", {}, "Settings"); }

void clsSettings::Save() { saveBatch(true); }

int clsSettings::Add() {
    recordSet().addNew();
    Items(Count() - 1).setAdministratorPassword("");
    Save();
    Load();
    return Count() - 1;
}

bool clsSettings::RestoreFactoryDefaults() noexcept {
    try {
        Database::execute(connection(), "DELETE FROM [Settings]");
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}
