#include "DemoHome.h"

#include "Database.h"
#include "DbValue.h"
#include "SqlTransaction.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

namespace {

const QStringList Firstnames = {"Mary",     "John",   "Margaret", "William", "Elsie",   "Arthur",
                                "Dorothy",  "George", "Edith",    "Harold",  "Joan",    "Albert",
                                "Winifred", "Frank",  "Irene",    "Stanley", "Doris",   "Walter",
                                "Gladys",   "Ernest", "Violet",   "Leonard", "Phyllis", "Cyril"};
const QStringList Surnames = {"Smith",   "Jones",  "Taylor",   "Brown",  "Williams", "Wilson",
                              "Johnson", "Davies", "Robinson", "Wright", "Thompson", "Evans",
                              "Walker",  "White",  "Roberts",  "Green",  "Hall",     "Wood",
                              "Jackson", "Clarke", "Hughes",   "Turner", "Hill",     "Moore"};

constexpr int DayGroup = 1;
constexpr int NightGroup = 2;
constexpr int ManagerGroup = 3;

struct DemoPager {
    int number;
    const char* userName;
    const char* capCode;
    int group;
};
const DemoPager Pagers[] = {
    {1, "Anna", "1001", DayGroup},    {2, "Ben", "1002", DayGroup},
    {3, "Chloe", "1003", DayGroup},   {4, "David", "1004", DayGroup},
    {5, "Emma", "2001", NightGroup},  {6, "Femi", "2002", NightGroup},
    {7, "Grace", "2003", NightGroup}, {8, "Helen (manager)", "3001", ManagerGroup},
};

const QTime DayStart(7, 0);
const QTime NightStart(19, 0);

const QString GroupNames[] = {QString(), QStringLiteral("Day staff"), QStringLiteral("Night staff"),
                              QStringLiteral("Manager")};

struct DemoCallPoint {
    QString number;
    QString name;
};

// The rooms first (call points 1 to 24 are the residents' rooms 0101 to 0124), then the
// bathrooms (02..) and the lounges (03..), in the order of their IDs.
QList<DemoCallPoint> callPoints() {
    const auto number = [](int block, int n) {
        return QStringLiteral("%1%2")
            .arg(block, 2, 10, QLatin1Char('0'))
            .arg(n, 2, 10, QLatin1Char('0'));
    };
    QList<DemoCallPoint> list;
    for (int n = 1; n <= DemoHome::ResidentCount; ++n)
        list.append({number(1, n), QStringLiteral("Room %1").arg(n)});
    for (int n = 1; n <= DemoHome::BathroomCount; ++n)
        list.append({number(2, n), QStringLiteral("Bathroom %1").arg(n)});
    list.append({number(3, 1), QStringLiteral("Main lounge")});
    list.append({number(3, 2), QStringLiteral("Garden lounge")});
    return list;
}

bool isDay(const QTime& time) {
    return time >= DayStart && time < NightStart;
}

} // namespace

void DemoHome::fill(const QSqlDatabase& db, const QDateTime& now) {
    SqlTransaction transaction(db);
    addSettings(db);
    addResidentsAndCallPoints(db);
    addGroupsAndPagers(db);
    addHistory(db, now);
    transaction.commit();
}

void DemoHome::addSettings(const QSqlDatabase& db) {
    Database::execute(db,
                      "INSERT INTO Settings (AdminPassword, MessagePager, MessagePagerCancelled, "
                      "MessageWorkstation, WatchdogEnabled, WatchdogMinuteValue, "
                      "SoundSettingNormal, SoundSettingAlert, IgnoreUnnamedCallPoints, "
                      "DefaultWaitSecondsBetweenPages, PageUsesHandshake) "
                      "VALUES (?, ?, ?, ?, 1, 30, 0, 0, 0, 0, 0)",
                      {AdministratorPassword, "Paging %PU: Go to %CN Patient %RF %RS",
                       "Cancelled: %CN", "Respond to %CN: %RF %RS"});
}

void DemoHome::addResidentsAndCallPoints(const QSqlDatabase& db) {
    const QList<DemoCallPoint> list = callPoints();
    for (int n = 1; n <= ResidentCount; ++n) {
        Database::execute(db, "INSERT INTO Rooms (RoomName) VALUES (?)", {list.at(n - 1).name});
        Database::execute(db, "INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, ?)",
                          {Firstnames.at(n - 1), Surnames.at(n - 1), n});
    }
    for (int i = 0; i < list.size(); ++i) {
        const bool room = i < ResidentCount;
        Database::execute(
            db,
            "INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
            "CurrentResident) VALUES (?, ?, ?, ?)",
            {list.at(i).number, list.at(i).name, DbValue::fromBool(room), room ? i + 1 : 0});
    }
}

void DemoHome::addGroupsAndPagers(const QSqlDatabase& db) {
    const QString addGroup = "INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, "
                             "Enabled, ScheduleStartTime, ScheduleEndTime, IsScheduled) "
                             "VALUES (?, ?, ?, 1, ?, ?, ?)";
    Database::execute(
        db, addGroup,
        {"Day staff", 60, 5, DbValue::fromTime(DayStart), DbValue::fromTime(NightStart), 1});
    Database::execute(
        db, addGroup,
        {"Night staff", 60, 5, DbValue::fromTime(NightStart), DbValue::fromTime(DayStart), 1});
    Database::execute(db, addGroup, {GroupNames[ManagerGroup], 300, 2, QVariant(), QVariant(), 0});
    for (const DemoPager& pager : Pagers)
        Database::execute(db,
                          "INSERT INTO Pagers (Number, UserName, CapCode, CanRecieveSystemMsgs, "
                          "PagerGroupID, Enabled) VALUES (?, ?, ?, 0, ?, 1)",
                          {pager.number, pager.userName, pager.capCode, pager.group});
    // Every call point pages the staff on duty; the rooms also page the manager.
    for (int callPoint = 1; callPoint <= CallPointCount; ++callPoint) {
        QList<int> groups = {DayGroup, NightGroup};
        if (callPoint <= ResidentCount)
            groups << ManagerGroup;
        for (const int group : groups)
            Database::execute(db,
                              "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                              "VALUES (?, ?)",
                              {callPoint, group});
    }
}

// Between six and fourteen calls a day at random call points and times, each answered within a
// quarter of an hour and paged to the group on duty; the same week every time.
void DemoHome::addHistory(const QSqlDatabase& db, const QDateTime& now) {
    const QList<DemoCallPoint> list = callPoints();
    QRandomGenerator random(16);
    for (int daysAgo = HistoryDays; daysAgo >= 1; --daysAgo) {
        const QDate day = now.date().addDays(-daysAgo);
        const int calls = random.bounded(6, 15);
        for (int c = 0; c < calls; ++c) {
            const int index = random.bounded(int(list.size()));
            const QDateTime start(day, QTime(0, 0).addSecs(random.bounded(24 * 3600)));
            const QDateTime end = start.addSecs(random.bounded(30, 15 * 60));
            Database::execute(db,
                              "INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode, "
                              "CallStart, CallEnd) VALUES (?, ?, 'NN', ?, ?)",
                              {list.at(index).number, list.at(index).name,
                               DbValue::fromDateTime(start), DbValue::fromDateTime(end)});
            const qint64 transaction =
                Database::scalar(db, "SELECT last_insert_rowid()").toLongLong();
            const int onDuty = isDay(start.time()) ? DayGroup : NightGroup;
            for (const DemoPager& pager : Pagers) {
                const bool paged =
                    pager.group == onDuty || (pager.group == ManagerGroup && index < ResidentCount);
                if (!paged)
                    continue;
                Database::execute(db,
                                  "INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, "
                                  "PagerGroup, PagerUser, DateTimePageSent) VALUES (?, ?, ?, ?, ?)",
                                  {transaction, pager.number, GroupNames[pager.group],
                                   pager.userName, DbValue::fromDateTime(start.addSecs(1))});
            }
        }
    }
}
