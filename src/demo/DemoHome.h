#pragma once

#include <QDateTime>
#include <QSqlDatabase>

// The small care home of the demo, written into an empty database: 24 residents in their rooms,
// 30 call points (the rooms, four bathrooms, two lounges), a day group, a night group whose
// schedule runs over midnight and a manager group with a longer interval, eight pagers, and a
// week of call history up to `now` so that the reports have something to show.
class DemoHome {
public:
    static constexpr int ResidentCount = 24;
    static constexpr int BathroomCount = 4;
    static constexpr int LoungeCount = 2;
    static constexpr int CallPointCount = ResidentCount + BathroomCount + LoungeCount;
    static constexpr int HistoryDays = 7;
    // The administrator password of the demo, shown in the simulator window.
    static inline const QString AdministratorPassword = QStringLiteral("demo");

    // Fills the database in one transaction; throws DatabaseError and leaves it empty on failure.
    static void fill(const QSqlDatabase& db, const QDateTime& now);

private:
    static void addSettings(const QSqlDatabase& db);
    static void addResidentsAndCallPoints(const QSqlDatabase& db);
    static void addGroupsAndPagers(const QSqlDatabase& db);
    static void addHistory(const QSqlDatabase& db, const QDateTime& now);
};
