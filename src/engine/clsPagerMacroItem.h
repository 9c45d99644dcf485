#pragma once

#include "RowBase.h"

// One stored macro: a text sent to the pager unit as a page, or raw to the DSD unit.
class clsPagerMacroItem : public RowBase {
public:
    qint32 ID() const;
    bool Enabled() const;
    void setEnabled(bool value);
    QString DisplayAs() const;
    void setDisplayAs(const QString& value);
    QString Macro1() const;
    void setMacro1(const QString& value);
    QString Macro2() const;
    void setMacro2(const QString& value);
    QString PagerID() const;
    void setPagerID(const QString& value);
    // 0 = the DSD unit; any other value = the pager unit. Null reads 1, as the upgrade that added
    // the column filled it.
    qint16 SendToDevice() const;
    void setSendToDevice(qint16 value);
    // The call point that fires the macro; 0 = none.
    qint16 MacroCallPointTrigger1() const;
    void setMacroCallPointTrigger1(qint16 value);
    // 0 = fire on the call, 1 = fire on its cancel.
    qint16 ActivateTrigger1On() const;
    void setActivateTrigger1On(qint16 value);
    qint16 ActivateTrigger2On() const;
    void setActivateTrigger2On(qint16 value);
};
