#include "clsPagerMacroItem.h"

#include "DbValue.h"

qint32 clsPagerMacroItem::ID() const {
    return Value("Id").toInt();
}

bool clsPagerMacroItem::Enabled() const {
    return DbValue::toBool(GetFieldValue("IsEnabled", 0));
}
void clsPagerMacroItem::setEnabled(bool value) {
    SetFieldValue("IsEnabled", DbValue::fromBool(value));
}

QString clsPagerMacroItem::DisplayAs() const {
    return GetFieldValue("ToolbarDisplayAs", "").toString();
}
void clsPagerMacroItem::setDisplayAs(const QString& value) {
    SetFieldValue("ToolbarDisplayAs", value);
}

QString clsPagerMacroItem::Macro1() const {
    return GetFieldValue("Macro1", "").toString();
}
void clsPagerMacroItem::setMacro1(const QString& value) {
    SetFieldValue("Macro1", value);
}

QString clsPagerMacroItem::Macro2() const {
    return GetFieldValue("Macro2", "").toString();
}
void clsPagerMacroItem::setMacro2(const QString& value) {
    SetFieldValue("Macro2", value);
}

QString clsPagerMacroItem::PagerID() const {
    return GetFieldValue("CapCode", "").toString();
}
void clsPagerMacroItem::setPagerID(const QString& value) {
    SetFieldValue("CapCode", value);
}

qint16 clsPagerMacroItem::SendToDevice() const {
    return GetFieldValue("SendToDeviceCode", 1).toInt();
}
void clsPagerMacroItem::setSendToDevice(qint16 value) {
    SetFieldValue("SendToDeviceCode", value);
}

qint16 clsPagerMacroItem::MacroCallPointTrigger1() const {
    return GetFieldValue("MacroCallPointTrigger1", 0).toInt();
}
void clsPagerMacroItem::setMacroCallPointTrigger1(qint16 value) {
    SetFieldValue("MacroCallPointTrigger1", value);
}

qint16 clsPagerMacroItem::ActivateTrigger1On() const {
    return GetFieldValue("ActivateTrigger1On", 0).toInt();
}
void clsPagerMacroItem::setActivateTrigger1On(qint16 value) {
    SetFieldValue("ActivateTrigger1On", value);
}

qint16 clsPagerMacroItem::ActivateTrigger2On() const {
    return GetFieldValue("ActivateTrigger2On", 0).toInt();
}
void clsPagerMacroItem::setActivateTrigger2On(qint16 value) {
    SetFieldValue("ActivateTrigger2On", value);
}
