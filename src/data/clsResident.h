#pragma once

#include "RowBase.h"

#include <QDate>

// One resident of the home. The only row class that offers column information, so the residents
// screen can limit each text box to its column's size.
class clsResident : public RowBase {
public:
    qint32 ID() const;
    void setID(qint32 value);
    // The column itself, for asking whether the database numbers the residents.
    RecordSet::ColumnInfo IDMetaData() const;

    QString Fullname() const;            // "Firstname Surname", no trailing spaces
    QString FullnameSurnameSort() const; // "Surname, Firstname", no trailing spaces

    QString Firstname() const;
    void setFirstname(const QString& value);
    clsMetaData FirstnameMetaData() const;
    QString Surname() const;
    void setSurname(const QString& value);
    clsMetaData SurnameMetaData() const;
    QString Nickname() const;
    void setNickname(const QString& value);
    clsMetaData NicknameMetaData() const;
    QDate DOB() const; // null reads as 1 January 1980
    void setDOB(const QDate& value);
    QString MedicalCondition() const;
    void setMedicalCondition(const QString& value);
    clsMetaData MedicalConditionMetaData() const;
    QString SpecialMedication() const;
    void setSpecialMedication(const QString& value);
    clsMetaData SpecialMedicationMetaData() const;
    QString NextOfKinName() const;
    void setNextOfKinName(const QString& value);
    clsMetaData NextOfKinNameMetaData() const;
    QString NextOfKinRelationship() const;
    void setNextOfKinRelationship(const QString& value);
    clsMetaData NextOfKinRelationshipMetaData() const;
    QString NextOfKinAddress1() const;
    void setNextOfKinAddress1(const QString& value);
    clsMetaData NextOfKinAddress1MetaData() const;
    QString NextOfKinAddress2() const;
    void setNextOfKinAddress2(const QString& value);
    clsMetaData NextOfKinAddress2MetaData() const;
    QString NextOfKinPhoneHome() const;
    void setNextOfKinPhoneHome(const QString& value);
    clsMetaData NextOfKinPhoneHomeMetaData() const;
    QString NextOfKinPhoneMobile() const;
    void setNextOfKinPhoneMobile(const QString& value);
    clsMetaData NextOfKinPhoneMobileMetaData() const;
    QString Religion() const;
    void setReligion(const QString& value);
    clsMetaData ReligionMetaData() const;
    QString Notes() const;
    void setNotes(const QString& value);
    clsMetaData NotesMetaData() const;
    QString Allergies() const;
    void setAllergies(const QString& value);
    clsMetaData AllergiesMetaData() const;
    // Read-only: a room is given with clsResidents::setRoomID. Null reads as -1; 0 or -1 is none.
    qint32 RoomID() const;
    clsMetaData RoomMetaData() const;
    QString ContactDoctor() const;
    void setContactDoctor(const QString& value);
    clsMetaData ContactDoctorMetaData() const;
};
