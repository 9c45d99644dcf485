#pragma once

#include <QHash>
#include <QString>

class clsCallpoints;
class clsResidents;

// The engine's call points and their residents as last loaded, indexed by call-point number, so
// that the tick finds every active call's name and resident without a search through the rows.
// A number matches the call point whose stored four digits are its last four (130 finds 0130),
// the first such call point in collection order, as the collection's own look-up does.
class CallPointDirectory {
public:
    struct Entry {
        qint32 id = -1;
        QString displayName;
        QString residentFirstname;
        QString residentSurname;
    };

    void rebuild(clsCallpoints& callPoints, clsResidents& residents);

    // The call point of that number; an entry with ID -1 and empty texts when there is none.
    const Entry& find(qint32 callPointNumber) const;

private:
    QHash<qint32, Entry> m_entries;
    Entry m_none;
};
