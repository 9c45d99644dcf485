#pragma once

#include "Collection.h"
#include "clsSettingsItem.h"

// The settings table: one row once the program is configured, none before.
class clsSettings : public Collection<clsSettingsItem> {
public:
    void Load();
    // Writes the pending changes of the current row only.
    void Save();
    // Creates the settings row with an empty password; returns its index.
    int Add();
    // Deletes every settings row; false when that fails.
    bool RestoreFactoryDefaults() noexcept;
};
