#include "clsSettingsItem.h"

#include "DatabaseError.h"
#include "DbValue.h"

QString clsSettingsItem::AdministratorPassword() const {
    const QVariant v = Value("AdminPassword");
    if (v.isNull())
        throw DatabaseError("Invalid use of Null: the administrator password has no value.");
    return v.toString();
}
void clsSettingsItem::setAdministratorPassword(const QString& value) {
    SetFieldValue("AdminPassword", value);
}

qint16 clsSettingsItem::ComPortDSD() const {
    return GetFieldValue("CommPortDSD", 3).toInt();
}
void clsSettingsItem::setComPortDSD(qint16 value) {
    SetLongFieldValue("CommPortDSD", value);
}

qint16 clsSettingsItem::ComPortPager() const {
    return GetFieldValue("CommPortPager", 4).toInt();
}
void clsSettingsItem::setComPortPager(qint16 value) {
    SetFieldValue("CommPortPager", value);
}

QString clsSettingsItem::MessagePager() const {
    return GetFieldValue("MessagePager", "").toString();
}
void clsSettingsItem::setMessagePager(const QString& value) {
    SetFieldValue("MessagePager", value);
}

QString clsSettingsItem::MessagePagerCancelled() const {
    return GetFieldValue("MessagePagerCancelled", "").toString();
}
void clsSettingsItem::setMessagePagerCancelled(const QString& value) {
    SetFieldValue("MessagePagerCancelled", value);
}

QString clsSettingsItem::MessageWorkstation() const {
    return GetFieldValue("MessageWorkstation", "").toString();
}
void clsSettingsItem::setMessageWorkstation(const QString& value) {
    SetFieldValue("MessageWorkstation", value);
}

bool clsSettingsItem::WatchdogEnabled() const {
    return DbValue::toBool(GetFieldValue("WatchdogEnabled", 0));
}
void clsSettingsItem::setWatchdogEnabled(bool value) {
    SetFieldValue("WatchdogEnabled", DbValue::fromBool(value));
}

float clsSettingsItem::WatchdogMinuteValue() const {
    return GetFieldValue("WatchdogMinuteValue", 0).toFloat();
}
void clsSettingsItem::setWatchdogMinuteValue(float value) {
    SetFieldValue("WatchdogMinuteValue", double(value));
}

qint16 clsSettingsItem::PlayNormalSound() const {
    return GetFieldValue("SoundSettingNormal", 2).toInt();
}
void clsSettingsItem::setPlayNormalSound(qint16 value) {
    SetFieldValue("SoundSettingNormal", value);
}

qint16 clsSettingsItem::PlayAlertSound() const {
    return GetFieldValue("SoundSettingAlert", 2).toInt();
}
void clsSettingsItem::setPlayAlertSound(qint16 value) {
    SetFieldValue("SoundSettingAlert", value);
}

qint32 clsSettingsItem::DatabaseVersion() const {
    return GetFieldValue("DatabaseVersion", 0).toInt();
}
void clsSettingsItem::setDatabaseVersion(qint32 value) {
    SetFieldValue("DatabaseVersion", value);
}

bool clsSettingsItem::IgnoreUnnamedCallPoints() const {
    return DbValue::toBool(GetFieldValue("IgnoreUnnamedCallPoints", 0));
}
void clsSettingsItem::setIgnoreUnnamedCallPoints(bool value) {
    SetFieldValue("IgnoreUnnamedCallPoints", DbValue::fromBool(value));
}

QTime clsSettingsItem::timeOfDay(const QString& column) const {
    const QTime time = DbValue::toTime(GetFieldValue(column, QVariant()));
    return time.isValid() ? time : QTime(12, 0, 0);
}

QTime clsSettingsItem::ScheduleVolumeUpTime() const {
    return timeOfDay("ScheduleVolumeUpTime");
}
void clsSettingsItem::setScheduleVolumeUpTime(const QTime& value) {
    SetFieldValue("ScheduleVolumeUpTime", DbValue::fromTime(value));
}

QTime clsSettingsItem::ScheduleVolumeDownTime() const {
    return timeOfDay("ScheduleVolumeDownTime");
}
void clsSettingsItem::setScheduleVolumeDownTime(const QTime& value) {
    SetFieldValue("ScheduleVolumeDownTime", DbValue::fromTime(value));
}

bool clsSettingsItem::UsePagerHandshake() const {
    return DbValue::toBool(GetFieldValue("PageUsesHandshake", 0));
}
void clsSettingsItem::setUsePagerHandshake(bool value) {
    SetFieldValue("PageUsesHandshake", DbValue::fromBool(value));
}

qint16 clsSettingsItem::SecondsBetweenPagerPages() const {
    return GetFieldValue("DefaultWaitSecondsBetweenPages", 8).toInt();
}
void clsSettingsItem::setSecondsBetweenPagerPages(qint16 value) {
    SetFieldValue("DefaultWaitSecondsBetweenPages", value);
}

bool clsSettingsItem::WebEnabled() const {
    return DbValue::toBool(GetFieldValue("WebEnabled", 1));
}
void clsSettingsItem::setWebEnabled(bool value) {
    SetFieldValue("WebEnabled", DbValue::fromBool(value));
}

QString clsSettingsItem::WebAddress() const {
    return GetFieldValue("WebAddress", "127.0.0.1").toString();
}
void clsSettingsItem::setWebAddress(const QString& value) {
    SetFieldValue("WebAddress", value);
}

qint32 clsSettingsItem::WebPort() const {
    return GetFieldValue("WebPort", 8747).toInt();
}
void clsSettingsItem::setWebPort(qint32 value) {
    SetLongFieldValue("WebPort", value);
}

QString clsSettingsItem::WebPassword() const {
    return GetFieldValue("WebPassword", "").toString();
}
void clsSettingsItem::setWebPassword(const QString& value) {
    SetFieldValue("WebPassword", value);
}

QString clsSettingsItem::WebCertificateFile() const {
    return GetFieldValue("WebCertificateFile", "").toString();
}
void clsSettingsItem::setWebCertificateFile(const QString& value) {
    SetFieldValue("WebCertificateFile", value);
}

QString clsSettingsItem::WebKeyFile() const {
    return GetFieldValue("WebKeyFile", "").toString();
}
void clsSettingsItem::setWebKeyFile(const QString& value) {
    SetFieldValue("WebKeyFile", value);
}

qint32 clsSettingsItem::ResponseTargetMinutes() const {
    return GetFieldValue("ResponseTargetMinutes", 5).toInt();
}
void clsSettingsItem::setResponseTargetMinutes(qint32 value) {
    SetFieldValue("ResponseTargetMinutes", value);
}

qint16 clsSettingsItem::PagerProtocol() const {
    return GetFieldValue("PagerProtocol", 0).toInt();
}
void clsSettingsItem::setPagerProtocol(qint16 value) {
    SetFieldValue("PagerProtocol", value);
}

QString clsSettingsItem::PagerProtocolOptions() const {
    return GetFieldValue("PagerProtocolOptions", QString()).toString();
}
void clsSettingsItem::setPagerProtocolOptions(const QString& value) {
    SetFieldValue("PagerProtocolOptions", value);
}

QString clsSettingsItem::GroupHost() const {
    return GetFieldValue("GroupHost", "").toString();
}
void clsSettingsItem::setGroupHost(const QString& value) {
    SetFieldValue("GroupHost", value);
}

qint32 clsSettingsItem::GroupPort() const {
    return GetFieldValue("GroupPort", 5432).toInt();
}
void clsSettingsItem::setGroupPort(qint32 value) {
    SetFieldValue("GroupPort", value);
}

QString clsSettingsItem::GroupDatabase() const {
    return GetFieldValue("GroupDatabase", "").toString();
}
void clsSettingsItem::setGroupDatabase(const QString& value) {
    SetFieldValue("GroupDatabase", value);
}

QString clsSettingsItem::GroupUser() const {
    return GetFieldValue("GroupUser", "").toString();
}
void clsSettingsItem::setGroupUser(const QString& value) {
    SetFieldValue("GroupUser", value);
}

QString clsSettingsItem::GroupPasswordFile() const {
    return GetFieldValue("GroupPasswordFile", "").toString();
}
void clsSettingsItem::setGroupPasswordFile(const QString& value) {
    SetFieldValue("GroupPasswordFile", value);
}

QString clsSettingsItem::GroupTlsMode() const {
    return GetFieldValue("GroupTlsMode", "prefer").toString();
}
void clsSettingsItem::setGroupTlsMode(const QString& value) {
    SetFieldValue("GroupTlsMode", value);
}

QString clsSettingsItem::GroupHomeName() const {
    return GetFieldValue("GroupHomeName", "").toString();
}
void clsSettingsItem::setGroupHomeName(const QString& value) {
    SetFieldValue("GroupHomeName", value);
}

QString clsSettingsItem::GroupHomeId() const {
    return GetFieldValue("GroupHomeId", "").toString();
}
void clsSettingsItem::setGroupHomeId(const QString& value) {
    SetFieldValue("GroupHomeId", value);
}

bool clsSettingsItem::GroupShareResidentNames() const {
    return DbValue::toBool(GetFieldValue("GroupShareResidentNames", 0));
}
void clsSettingsItem::setGroupShareResidentNames(bool value) {
    SetFieldValue("GroupShareResidentNames", DbValue::fromBool(value));
}
