#include "EngineFixture.h"

#include "DbValue.h"

#include <QSqlQuery>

const QDateTime EngineFixture::Start(QDate(2026, 12, 7), QTime(10, 0, 0));

EngineFixture::EngineFixture() {
    database.execute(
        "INSERT INTO Settings (AdminPassword, MessagePager, MessagePagerCancelled, "
        "MessageWorkstation, WatchdogEnabled, WatchdogMinuteValue, SoundSettingNormal, "
        "IgnoreUnnamedCallPoints, DefaultWaitSecondsBetweenPages, PageUsesHandshake) "
        "VALUES ('', 'Paging %PU: Go to %CN Patient %RF %RS', 'Cancelled: %CN', "
        "'Respond to %CN: %RF %RS', 0, 30, 0, 0, 0, 0)");
}

EngineFixture::~EngineFixture() {
    engine.reset();
}

qint32 EngineFixture::addCallPoint(const QString& number, const QString& name, qint32 residentId) {
    database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                     "CurrentResident) VALUES (?, ?, 0, ?)",
                     {number, name, residentId});
    return database.scalar("SELECT last_insert_rowid()").toInt();
}

qint32 EngineFixture::addResident(const QString& firstname, const QString& surname) {
    database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, 0)",
                     {firstname, surname});
    return database.scalar("SELECT last_insert_rowid()").toInt();
}

qint32 EngineFixture::addGroup(const QString& name, qint32 interval, qint32 maximumRepage,
                               bool enabled) {
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES (?, ?, ?, ?, 0)",
                     {name, interval, maximumRepage, enabled ? 1 : 0});
    return database.scalar("SELECT last_insert_rowid()").toInt();
}

void EngineFixture::scheduleGroup(qint32 groupId, const QTime& start, const QTime& end) {
    database.execute("UPDATE PagerGroup SET IsScheduled = 1, ScheduleStartTime = ?, "
                     "ScheduleEndTime = ? WHERE ID = ?",
                     {DbValue::fromTime(start), DbValue::fromTime(end), groupId});
}

qint32 EngineFixture::addPager(qint32 number, const QString& userName, const QString& capCode,
                               qint32 groupId, bool enabled) {
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {number, userName, capCode, groupId, enabled ? 1 : 0});
    return database.scalar("SELECT last_insert_rowid()").toInt();
}

void EngineFixture::link(qint32 callPointId, qint32 groupId) {
    database.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (?, ?)",
                     {callPointId, groupId});
}

void EngineFixture::setSetting(const QString& column, const QVariant& value) {
    database.execute("UPDATE Settings SET " + column + " = ?", {value});
}

void EngineFixture::startEngine() {
    engine = std::make_unique<PagingEngine>(
        database.db(), PagingEngine::Devices{clock, dsdLine, pagerLine, sound, pause, reporter,
                                             [this](const QString& text) { debugLines << text; }});
    engine->start();
    engine->stop();
}

void EngineFixture::receive(const QByteArray& codes) {
    dsdLine.feed(codes);
    engine->scan();
}

void EngineFixture::runTicks(int count) {
    for (int i = 0; i < count; ++i) {
        clock.advance(1);
        engine->tick();
    }
}

void EngineFixture::runSeconds(int count) {
    for (int i = 0; i < count; ++i) {
        clock.advance(1);
        engine->scan();
        engine->tick();
    }
}

void EngineFixture::runTicksUntil(qint64 secondsFromStart) {
    while (Start.secsTo(clock.now()) < secondsFromStart)
        runTicks(1);
}

QStringList EngineFixture::pagedTexts() const {
    QStringList texts;
    for (const QByteArray& command : pagerLine.writes)
        texts << QString::fromLatin1(command);
    for (const QString& command : engine->pageFIFO().pokeQueue().split(',', Qt::SkipEmptyParts))
        texts << command;
    return texts;
}

QList<qint64> EngineFixture::pageTimes(const QString& pagerUser) const {
    QSqlQuery query(database.db());
    query.prepare(pagerUser.isEmpty()
                      ? "SELECT DateTimePageSent FROM CallTransactionPagers ORDER BY ID"
                      : "SELECT DateTimePageSent FROM CallTransactionPagers WHERE PagerUser = ? "
                        "ORDER BY ID");
    if (!pagerUser.isEmpty())
        query.addBindValue(pagerUser);
    query.exec();
    QList<qint64> times;
    while (query.next())
        times << Start.secsTo(DbValue::toDateTime(query.value(0)));
    return times;
}

QStringList EngineFixture::commandsSent() const {
    QStringList commands;
    for (const QByteArray& command : pagerLine.writes)
        commands << QString::fromLatin1(command);
    return commands;
}

int EngineFixture::rowCount(const QString& table) const {
    return database.scalar("SELECT count(*) FROM " + table).toInt();
}
