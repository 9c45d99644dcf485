#pragma once

#include "Collection.h"
#include "clsPagerMacroItem.h"

// The stored macros in ID order.
class clsPagerMacro : public Collection<clsPagerMacroItem> {
public:
    void Load();

    clsPagerMacroItem& ItemsByID(qint32 id);
    // The 0-based position of the macro with that ID; -1 on an empty collection, negative when
    // no macro has it.
    int IndexOfID(qint32 id);

    // Inserts a macro with both activate-on fields 0, reloads, and returns the new row's
    // position.
    int Add(bool enabled, const QString& displayAs, const QString& macro1, const QString& macro2,
            const QString& pagerID, qint16 sendToDevice, qint16 callPointTrigger);
    // Writes every pending change.
    void Save();
};
