#include "clsPagerMacro.h"

void clsPagerMacro::Load() {
    openRecordSet("SELECT * FROM PagerMacro ORDER BY ID", {}, "PagerMacro");
}

clsPagerMacroItem& clsPagerMacro::ItemsByID(qint32 id) {
    return Items(IndexOfID(id));
}

int clsPagerMacro::IndexOfID(qint32 id) {
    return indexOfValue("Id", id);
}

int clsPagerMacro::Add(bool enabled, const QString& displayAs, const QString& macro1,
                       const QString& macro2, const QString& pagerID, qint16 sendToDevice,
                       qint16 callPointTrigger) {
    recordSet().addNew();
    const int position = Count() - 1;
    clsPagerMacroItem& macro = Items(position);
    macro.setEnabled(enabled);
    macro.setDisplayAs(displayAs);
    macro.setMacro1(macro1);
    macro.setMacro2(macro2);
    macro.setPagerID(pagerID);
    macro.setSendToDevice(sendToDevice);
    macro.setMacroCallPointTrigger1(callPointTrigger);
    macro.setActivateTrigger1On(0);
    macro.setActivateTrigger2On(0);
    Save();
    Load();
    return position;
}

void clsPagerMacro::Save() {
    saveBatch();
}
