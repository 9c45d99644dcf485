#pragma once

#include "RowBase.h"

// One named room and the resident in it.
class clsRoom : public RowBase {
public:
    qint32 ID() const;
    void setID(qint32 value);
    QString Name() const;
    void setName(const QString& value);
    // The resident in the room, 0 when none.
    qint32 CurrentResidentID() const;
};
