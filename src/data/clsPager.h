#pragma once

#include "RowBase.h"

// One pager: its number, its cap code (its address at the pager unit) and its group.
class clsPager : public RowBase {
public:
    qint32 ID() const;
    void setID(qint32 value);
    qint32 Number() const;
    void setNumber(qint32 value);
    QString UserName() const;
    void setUserName(const QString& value);
    bool HasUserName() const;
    QString Description() const;
    void setDescription(const QString& value);
    QString CapCode() const; // null reads as "0"
    void setCapCode(const QString& value);
    bool CanRecieveSystemMsgs() const;
    void setCanRecieveSystemMsgs(bool value);
    qint32 PagerGroupID() const;
    void setPagerGroupID(qint32 value);
    bool Enabled() const;
    void setEnabled(bool value);
};
