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
