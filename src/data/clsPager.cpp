#include "clsPager.h"

#include "DbValue.h"

qint32 clsPager::ID() const {
    return Value("ID").toInt();
}
void clsPager::setID(qint32 value) {
    SetLongFieldValue("ID", value);
}

qint32 clsPager::Number() const {
    return Value("Number").toInt();
}
void clsPager::setNumber(qint32 value) {
    SetFieldValue("Number", value);
}

QString clsPager::UserName() const {
    return GetFieldValue("UserName", "").toString();
}
void clsPager::setUserName(const QString& value) {
    SetFieldValue("UserName", value);
}
bool clsPager::HasUserName() const {
    return !UserName().trimmed().isEmpty();
}

QString clsPager::Description() const {
    return GetFieldValue("Description", "").toString();
}
void clsPager::setDescription(const QString& value) {
    SetFieldValue("Description", value);
}

QString clsPager::CapCode() const {
    return GetFieldValue("CapCode", "0").toString();
}
void clsPager::setCapCode(const QString& value) {
    SetFieldValue("CapCode", value);
}

bool clsPager::CanRecieveSystemMsgs() const {
    return DbValue::toBool(GetFieldValue("CanRecieveSystemMsgs", 0));
}
void clsPager::setCanRecieveSystemMsgs(bool value) {
    SetFieldValue("CanRecieveSystemMsgs", DbValue::fromBool(value));
}

qint32 clsPager::PagerGroupID() const {
    return Value("PagerGroupID").toInt();
}
void clsPager::setPagerGroupID(qint32 value) {
    SetFieldValue("PagerGroupID", value);
}

bool clsPager::Enabled() const {
    return DbValue::toBool(GetFieldValue("Enabled", 0));
}
void clsPager::setEnabled(bool value) {
    SetFieldValue("Enabled", DbValue::fromBool(value));
}
