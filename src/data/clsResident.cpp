#include "clsResident.h"

#include "DbValue.h"

namespace {
QString withoutTrailingSpaces(QString text) {
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}
} // namespace

qint32 clsResident::ID() const {
    return GetFieldValue("ID", 0).toInt();
}
void clsResident::setID(qint32 value) {
    SetLongFieldValue("ID", value);
}
RecordSet::ColumnInfo clsResident::IDMetaData() const {
    return recordSet().columnInfo("ID");
}

QString clsResident::Fullname() const {
    return withoutTrailingSpaces(Firstname() + " " + Surname());
}
QString clsResident::FullnameSurnameSort() const {
    return withoutTrailingSpaces(Surname() + ", " + Firstname());
}

QString clsResident::Firstname() const {
    return GetText("Firstname");
}
void clsResident::setFirstname(const QString& value) {
    SetFieldValue("Firstname", value);
}
clsMetaData clsResident::FirstnameMetaData() const {
    return MetaData("Firstname");
}

QString clsResident::Surname() const {
    return GetText("Surname");
}
void clsResident::setSurname(const QString& value) {
    SetFieldValue("Surname", value);
}
clsMetaData clsResident::SurnameMetaData() const {
    return MetaData("Surname");
}

QString clsResident::Nickname() const {
    return GetText("Nickname");
}
void clsResident::setNickname(const QString& value) {
    SetFieldValue("Nickname", value);
}
clsMetaData clsResident::NicknameMetaData() const {
    return MetaData("Nickname");
}

QDate clsResident::DOB() const {
    const QDate date = DbValue::toDateTime(GetFieldValue("DOB", QVariant())).date();
    return date.isValid() ? date : QDate(1980, 1, 1);
}
void clsResident::setDOB(const QDate& value) {
    SetFieldValue("DOB", DbValue::fromDateTime(QDateTime(value, QTime(0, 0))));
}

QString clsResident::MedicalCondition() const {
    return GetText("MedicalCondition");
}
void clsResident::setMedicalCondition(const QString& value) {
    SetFieldValue("MedicalCondition", value);
}
clsMetaData clsResident::MedicalConditionMetaData() const {
    return MetaData("MedicalCondition");
}

QString clsResident::SpecialMedication() const {
    return GetText("SpecialMedication");
}
void clsResident::setSpecialMedication(const QString& value) {
    SetFieldValue("SpecialMedication", value);
}
clsMetaData clsResident::SpecialMedicationMetaData() const {
    return MetaData("SpecialMedication");
}

QString clsResident::NextOfKinName() const {
    return GetText("NOK");
}
void clsResident::setNextOfKinName(const QString& value) {
    SetFieldValue("NOK", value);
}
clsMetaData clsResident::NextOfKinNameMetaData() const {
    return MetaData("NOK");
}

QString clsResident::NextOfKinRelationship() const {
    return GetText("NOKRelationship");
}
void clsResident::setNextOfKinRelationship(const QString& value) {
    SetFieldValue("NOKRelationship", value);
}
clsMetaData clsResident::NextOfKinRelationshipMetaData() const {
    return MetaData("NOKRelationship");
}

QString clsResident::NextOfKinAddress1() const {
    return GetText("NOKAddress1");
}
void clsResident::setNextOfKinAddress1(const QString& value) {
    SetFieldValue("NOKAddress1", value);
}
clsMetaData clsResident::NextOfKinAddress1MetaData() const {
    return MetaData("NOKAddress1");
}

QString clsResident::NextOfKinAddress2() const {
    return GetText("NOKAddress2");
}
void clsResident::setNextOfKinAddress2(const QString& value) {
    SetFieldValue("NOKAddress2", value);
}
clsMetaData clsResident::NextOfKinAddress2MetaData() const {
    return MetaData("NOKAddress2");
}

QString clsResident::NextOfKinPhoneHome() const {
    return GetText("NOKHomePhone");
}
void clsResident::setNextOfKinPhoneHome(const QString& value) {
    SetFieldValue("NOKHomePhone", value);
}
clsMetaData clsResident::NextOfKinPhoneHomeMetaData() const {
    return MetaData("NOKHomePhone");
}

QString clsResident::NextOfKinPhoneMobile() const {
    return GetText("NOKMobilePhone");
}
void clsResident::setNextOfKinPhoneMobile(const QString& value) {
    SetFieldValue("NOKMobilePhone", value);
}
clsMetaData clsResident::NextOfKinPhoneMobileMetaData() const {
    return MetaData("NOKMobilePhone");
}

QString clsResident::Religion() const {
    return GetText("Religion");
}
void clsResident::setReligion(const QString& value) {
    SetFieldValue("Religion", value);
}
clsMetaData clsResident::ReligionMetaData() const {
    return MetaData("Religion");
}

QString clsResident::Notes() const {
    return GetText("Notes");
}
void clsResident::setNotes(const QString& value) {
    SetFieldValue("Notes", value);
}
clsMetaData clsResident::NotesMetaData() const {
    return MetaData("Notes");
}

QString clsResident::Allergies() const {
    return GetText("Allergies");
}
void clsResident::setAllergies(const QString& value) {
    SetFieldValue("Allergies", value);
}
clsMetaData clsResident::AllergiesMetaData() const {
    return MetaData("Allergies");
}

qint32 clsResident::RoomID() const {
    return GetFieldValue("RoomID", -1).toInt();
}
clsMetaData clsResident::RoomMetaData() const {
    return MetaData("RoomID");
}

QString clsResident::ContactDoctor() const {
    return GetText("ContactDoctor");
}
void clsResident::setContactDoctor(const QString& value) {
    SetFieldValue("ContactDoctor", value);
}
clsMetaData clsResident::ContactDoctorMetaData() const {
    return MetaData("ContactDoctor");
}
