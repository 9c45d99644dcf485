#include "SeededLog.h"

SeededLog::SeededLog() {
    const auto run = [this](const QString& sql) { m_database.execute(sql); };
    run("INSERT INTO Residents (ID, Firstname, Surname) VALUES (1, 'Mary', 'O''Brien'), "
        "(2, 'John', 'Smith')");
    run("INSERT INTO CallPoints (ID, Value, DisplayValue, IsPersonalisedCallpoint, "
        "CurrentResident) VALUES (1, '0001', 'Room 1', 1, 1), (2, '0003', 'Room 3', 0, 2), "
        "(3, '0012', 'O''Neil''s Bath', 0, NULL), (4, '0015', 'Lounge', 1, NULL)");
    run("INSERT INTO PagerGroup (ID, Name, Enabled) VALUES (1, 'Day staff', 1), "
        "(2, 'Night staff', 0), (3, 'Nurses', 1)");
    run("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 1), (1, 2), "
        "(2, 1), (2, 3), (3, 3)");
    run("INSERT INTO CallTransactions (TransID, CallPointCode, CallPoint, CallCode, CallStart, "
        "CallEnd) VALUES "
        "(1, '0001', 'Room 1', 'NN', '2026-01-01 23:59:30', '2026-01-02 00:01:10'), "
        "(2, '0003', 'Room 3', 'NN', '2026-01-02 08:15:00', '2026-01-02 08:18:07'), "
        "(3, '0012', 'O''Neil''s Bath', 'NN', '2026-01-02 09:00:00', NULL), "
        "(4, '0015', 'Lounge', 'NN', '2026-01-01 14:00:00', '2026-01-01 14:00:59')");
    run("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, PagerUser, "
        "DateTimePageSent) VALUES (1, 101, 'Day staff', 'Anna', '2026-01-01 23:59:31'), "
        "(1, 102, 'Night staff', 'Ben', '2026-01-01 23:59:32'), "
        "(2, 101, 'Day staff', 'Anna', '2026-01-02 08:15:01')");
}

ActivityPeriod SeededLog::period(const QString& from, const QString& to, const QStringList& codes) {
    const QString format = "yyyy-MM-dd HH:mm:ss";
    return {QDateTime::fromString(from, format), QDateTime::fromString(to, format), codes};
}
