#include "clsRoom.h"

qint32 clsRoom::ID() const {
    return Value("ID").toInt();
}
void clsRoom::setID(qint32 value) {
    SetLongFieldValue("ID", value);
}

QString clsRoom::Name() const {
    return GetFieldValue("RoomName", "").toString();
}
void clsRoom::setName(const QString& value) {
    SetFieldValue("RoomName", value);
}

qint32 clsRoom::CurrentResidentID() const {
    return GetFieldValue("ResID", 0).toInt();
}
