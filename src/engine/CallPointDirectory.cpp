#include "CallPointDirectory.h"

#include "clsCallpoints.h"
#include "clsResidents.h"

namespace {

constexpr qint32 NumberRange = 10000; // four digits

bool isFourDigits(const QString& text) {
    if (text.size() != 4)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

void CallPointDirectory::rebuild(clsCallpoints& callPoints, clsResidents& residents) {
    QHash<qint32, std::pair<QString, QString>> residentNames;
    for (int i = 0; i < residents.Count(); ++i) {
        const clsResident& resident = residents.Items(i);
        residentNames.insert(resident.ID(), {resident.Firstname(), resident.Surname()});
    }
    m_entries.clear();
    for (int i = 0; i < callPoints.Count(); ++i) {
        const clsCallPointItem& point = callPoints.Items(i);
        const QString number = point.Number();
        if (!isFourDigits(number) || m_entries.contains(number.toInt()))
            continue;
        Entry entry{point.ID(), point.DisplayName(), {}, {}};
        const auto names = residentNames.constFind(point.Resident());
        if (point.Resident() != 0 && names != residentNames.cend())
            std::tie(entry.residentFirstname, entry.residentSurname) = *names;
        m_entries.insert(number.toInt(), entry);
    }
}

const CallPointDirectory::Entry& CallPointDirectory::find(qint32 callPointNumber) const {
    if (callPointNumber < 0)
        return m_none;
    const auto found = m_entries.constFind(callPointNumber % NumberRange);
    return found == m_entries.cend() ? m_none : *found;
}
