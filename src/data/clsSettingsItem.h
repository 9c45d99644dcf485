#pragma once

#include "RowBase.h"

#include <QTime>

// The one settings row. Every getter but AdministratorPassword turns a null column into the
// fixed default of its setting.
class clsSettingsItem : public RowBase {
public:
    QString AdministratorPassword() const; // a null password cannot be read: error
    void setAdministratorPassword(const QString& value);
    qint16 ComPortDSD() const;
    void setComPortDSD(qint16 value);
    qint16 ComPortPager() const;
    void setComPortPager(qint16 value);
    QString MessagePager() const;
    void setMessagePager(const QString& value);
    QString MessagePagerCancelled() const;
    void setMessagePagerCancelled(const QString& value);
    QString MessageWorkstation() const;
    void setMessageWorkstation(const QString& value);
    bool WatchdogEnabled() const;
    void setWatchdogEnabled(bool value);
    float WatchdogMinuteValue() const;
    void setWatchdogMinuteValue(float value);
    qint16 PlayNormalSound() const;
    void setPlayNormalSound(qint16 value);
    qint16 PlayAlertSound() const;
    void setPlayAlertSound(qint16 value);
    qint32 DatabaseVersion() const;
    void setDatabaseVersion(qint32 value);
    bool IgnoreUnnamedCallPoints() const;
    void setIgnoreUnnamedCallPoints(bool value);
    QTime ScheduleVolumeUpTime() const;
    void setScheduleVolumeUpTime(const QTime& value);
    QTime ScheduleVolumeDownTime() const;
    void setScheduleVolumeDownTime(const QTime& value);
    bool UsePagerHandshake() const;
    void setUsePagerHandshake(bool value);
    qint16 SecondsBetweenPagerPages() const;
    void setSecondsBetweenPagerPages(qint16 value);

    // The browser view: on or off, where it listens, its viewing password's hash (empty: none)
    // and the files of its HTTPS certificate and key (empty: plain HTTP).
    bool WebEnabled() const;
    void setWebEnabled(bool value);
    QString WebAddress() const;
    void setWebAddress(const QString& value);
    qint32 WebPort() const;
    void setWebPort(qint32 value);
    QString WebPassword() const;
    void setWebPassword(const QString& value);
    QString WebCertificateFile() const;
    void setWebCertificateFile(const QString& value);
    QString WebKeyFile() const;
    void setWebKeyFile(const QString& value);
    // Response times: calls cancelled later than this many minutes are over the home's target.
    qint32 ResponseTargetMinutes() const;
    void setResponseTargetMinutes(qint32 value);
    // The pager unit's protocol: 0 the "CA" command, 1 TAP, 2 ESPA 4.4.4; and its options as
    // name|value pairs.
    qint16 PagerProtocol() const;
    void setPagerProtocol(qint16 value);
    QString PagerProtocolOptions() const;
    void setPagerProtocolOptions(const QString& value);
    // The care group's central database.
    QString GroupHost() const;
    void setGroupHost(const QString& value);
    qint32 GroupPort() const;
    void setGroupPort(qint32 value);
    QString GroupDatabase() const;
    void setGroupDatabase(const QString& value);
    QString GroupUser() const;
    void setGroupUser(const QString& value);
    QString GroupPasswordFile() const;
    void setGroupPasswordFile(const QString& value);
    QString GroupTlsMode() const;
    void setGroupTlsMode(const QString& value);
    QString GroupHomeName() const;
    void setGroupHomeName(const QString& value);
    QString GroupHomeId() const;
    void setGroupHomeId(const QString& value);
    bool GroupShareResidentNames() const;
    void setGroupShareResidentNames(bool value);

private:
    QTime timeOfDay(const QString& column) const;
};
