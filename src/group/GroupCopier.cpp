#include "GroupCopier.h"

#include "CentralConnection.h"
#include "CentralSchema.h"
#include "CentralTransaction.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DbValue.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <algorithm>

namespace {

// Rows per INSERT statement: large enough to keep round trips few, small enough for the
// statement to stay a few hundred kilobytes.
constexpr int RowsPerStatement = 500;

const QStringList CallColumns = {
    "home_id",    "trans_id", "call_point_code",  "call_point",       "call_code",
    "call_start", "call_end", "duration_seconds", "response_seconds", "escalated"};
const QStringList PageColumns = {"home_id",     "page_id",         "trans_id",     "pager_number",
                                 "pager_group", "pager_user",      "page_sent",    "page_state",
                                 "page_left",   "not_sent_reason", "is_escalation"};

QVariant nullText() {
    return QVariant(QMetaType::fromType<QString>());
}
QVariant nullNumber() {
    return QVariant(QMetaType::fromType<qint64>());
}

// The home keeps local times; the central database keeps instants, so homes in other zones and
// the hour of a clock change compare right. Through the zone's own rules, not the C library's
// local time, which looks at the zone's file again for every value.
QVariant instant(const QVariant& stored, const QTimeZone& zone) {
    const auto clock = DbValue::toWallClock(stored);
    if (!clock)
        return nullText();
    return QDateTime(clock->first, clock->second, zone).toUTC().toString("yyyy-MM-dd HH:mm:ss") +
           "+00";
}

QVariant numberOrNull(const QVariant& value) {
    return value.isNull() ? nullNumber() : QVariant(value.toLongLong());
}

QVariant textOrNull(const QVariant& value) {
    return value.isNull() ? nullText() : QVariant(value.toString().trimmed());
}

// A call's length as the reports count it: the elapsed length the engine stored, or for an older
// row the two times through the zone's rules; never negative; none while the call is open.
QVariant responseSeconds(const QVariant& start, const QVariant& end, const QVariant& duration) {
    if (end.isNull() || end.toString().trimmed().isEmpty())
        return nullNumber();
    if (!duration.isNull())
        return std::max<qint64>(duration.toLongLong(), 0);
    const QDateTime from = DbValue::toDateTime(start);
    const QDateTime to = DbValue::toDateTime(end);
    if (!from.isValid() || !to.isValid())
        return nullNumber();
    return std::max<qint64>(from.secsTo(to), 0);
}

QString initials(const QString& firstname, const QString& surname) {
    QString result;
    for (const QString& name : {firstname.trimmed(), surname.trimmed()}) {
        if (!name.isEmpty())
            result += name.front().toUpper() + QStringLiteral(".");
    }
    return result;
}

QString placeholders(int rows, int columns) {
    QStringList one(columns, "?");
    const QString row = "(" + one.join(',') + ")";
    return QStringList(rows, row).join(',');
}

} // namespace

GroupCopier::GroupCopier(const QSqlDatabase& home, const QSqlDatabase& central,
                         GroupSettings settings, GroupCopyMark mark, GroupCopyBatch batch)
    : m_home(home), m_central(central), m_settings(std::move(settings)), m_mark(mark),
      m_batch(batch) {}

GroupCopyStatus GroupCopier::copyHome(const QSqlDatabase& home) {
    GroupSettings settings = GroupSettings::load(home);
    if (!settings.isConfigured())
        throw DatabaseError("The home belongs to no group: see velmora-db group-configure.");
    if (const QString problem = settings.problem(); !problem.isEmpty())
        throw DatabaseError(problem);
    if (settings.homeId.isEmpty())
        settings = GroupSettings::store(home, settings);
    const QString connection = "group-copy-home";
    GroupCopyMark mark = GroupCopyMark::read(home);
    try {
        GroupCopier copier(home, CentralConnection::open(settings, connection), settings, mark);
        copier.copy([&](const GroupCopyMark& done) {
            done.write(home);
            mark = done;
        });
    } catch (const DatabaseError&) {
        CentralConnection::close(connection);
        throw;
    }
    CentralConnection::close(connection);
    return backlog(home, mark);
}

void GroupCopier::copy(const std::function<void(const GroupCopyMark&)>& committed) {
    if (!m_registered) {
        registerHome();
        resumeFromCentral();
        m_registered = true;
    }
    copyCallPoints();
    settleChangedRows();
    while (true) {
        const bool more = copyBatch();
        if (committed)
            committed(m_mark);
        if (!more)
            break;
    }
}

GroupCopyStatus GroupCopier::backlog(const QSqlDatabase& home, const GroupCopyMark& mark) {
    QSqlQuery query(home);
    query.prepare("SELECT count(*), min(CallStart) FROM CallTransactions WHERE TransID > ?");
    query.addBindValue(mark.lastTransId);
    if (!query.exec() || !query.next())
        throw DatabaseError("The home's call log cannot be read: " + query.lastError().text());
    GroupCopyStatus status;
    status.configured = true;
    status.waitingCalls = query.value(0).toInt();
    status.waitingSince = DbValue::toDateTime(query.value(1));
    query.finish();
    return status;
}

void GroupCopier::registerHome() {
    const int version = CentralSchema::version(m_central);
    if (version == 0)
        throw DatabaseError("The central database is not set up (velmora-group init).");
    if (version > CentralSchema::CurrentVersion)
        throw DatabaseError("The central database is newer than this program.");
    // The rows this program sends need the current tables; the backlog waits for the upgrade.
    if (version < CentralSchema::CurrentVersion)
        throw DatabaseError("The central database is older than this program (velmora-group "
                            "upgrade).");
    const QVariant target =
        Database::scalar(m_home, "SELECT ResponseTargetMinutes FROM Settings LIMIT 1");
    // The home's zone: a report of one home tells its calls by the home's own clock.
    centralExec("INSERT INTO homes (home_id, home_name, response_target_minutes, time_zone) "
                "VALUES (?, ?, ?, ?) ON CONFLICT (home_id) DO UPDATE SET home_name = "
                "EXCLUDED.home_name, response_target_minutes = EXCLUDED.response_target_minutes, "
                "time_zone = EXCLUDED.time_zone",
                {m_settings.homeId, m_settings.homeName.trimmed(),
                 target.isNull() ? 5 : target.toInt(), QString::fromUtf8(m_zone.id())});
}

void GroupCopier::resumeFromCentral() {
    // Whatever the home remembers, never skip what the central database lacks: it may have been
    // restored from an older backup, or be a new server.
    const auto highest = [&](const QString& sql) {
        const std::vector<qint64> keys = centralKeys(sql);
        return keys.empty() ? 0 : keys.front();
    };
    m_mark.lastTransId =
        std::min(m_mark.lastTransId,
                 highest("SELECT coalesce(max(trans_id), 0) FROM calls WHERE home_id = ?"));
    m_mark.lastPageId =
        std::min(m_mark.lastPageId,
                 highest("SELECT coalesce(max(page_id), 0) FROM pages WHERE home_id = ?"));
}

void GroupCopier::copyCallPoints() {
    Rows rows;
    rows.columns = {"home_id", "number", "name", "resident", "resident_id"};
    QSqlQuery query(m_home);
    query.setForwardOnly(true);
    if (!query.exec("SELECT cp.Value, cp.DisplayValue, r.Firstname, r.Surname, r.ID "
                    "FROM CallPoints cp "
                    "LEFT JOIN Residents r ON r.ID = cp.CurrentResident ORDER BY cp.ID"))
        throw DatabaseError("The home's call points cannot be read: " + query.lastError().text());
    QSet<QString> numbers;
    QVariantList all;
    while (query.next()) {
        const QString number = query.value(0).toString().trimmed();
        // One row per number: a second call point with the same number adds nothing.
        if (number.isEmpty() || numbers.contains(number))
            continue;
        numbers.insert(number);
        const QString firstname = query.value(2).toString();
        const QString surname = query.value(3).toString();
        const QString resident =
            m_settings.shareResidentNames
                ? QStringList{firstname.trimmed(), surname.trimmed()}.join(' ').trimmed()
                : initials(firstname, surname);
        rows.values.push_back({m_settings.homeId, number, query.value(1).toString().trimmed(),
                               resident, numberOrNull(query.value(4))});
        all << rows.values.back();
    }
    query.finish();
    if (all == m_lastCallPoints)
        return;
    CentralTransaction transaction(m_central);
    upsert("call_points", {"home_id", "number"}, rows);
    transaction.commit();
    m_lastCallPoints = all;
}

void GroupCopier::settleChangedRows() {
    // Rows copied while they could still change: a call that was open, a page still waiting for
    // the pager unit. Those the home has since settled are sent again.
    const std::vector<qint64> openCalls = centralKeys(
        "SELECT trans_id FROM calls WHERE home_id = ? AND call_end IS NULL ORDER BY trans_id");
    const std::vector<qint64> waitingPages = centralKeys(
        "SELECT page_id FROM pages WHERE home_id = ? AND page_state = 0 ORDER BY page_id");
    const auto settle = [&](const std::vector<qint64>& keys, auto read, const QString& table,
                            const QString& key) {
        for (size_t first = 0; first < keys.size(); first += RowsPerStatement) {
            const size_t count = std::min<size_t>(RowsPerStatement, keys.size() - first);
            QVariantList params;
            for (size_t i = first; i < first + count; ++i)
                params << keys[i];
            const Rows rows = read(QStringList(qsizetype(count), "?").join(','), params);
            if (rows.values.empty())
                continue;
            CentralTransaction transaction(m_central);
            upsert(table, {"home_id", key}, rows);
            transaction.commit();
        }
    };
    settle(
        openCalls,
        [&](const QString& list, const QVariantList& params) {
            return calls("TransID IN (" + list + ") AND CallEnd IS NOT NULL", params);
        },
        "calls", "trans_id");
    settle(
        waitingPages,
        [&](const QString& list, const QVariantList& params) {
            return pages("ID IN (" + list + ") AND (PageState IS NULL OR PageState <> 0)", params);
        },
        "pages", "page_id");
}

bool GroupCopier::copyBatch() {
    const Rows newCalls =
        calls("TransID > ? ORDER BY TransID LIMIT ?", {m_mark.lastTransId, m_batch.calls});
    const Rows newPages = pages("ID > ? ORDER BY ID LIMIT ?", {m_mark.lastPageId, m_batch.pages});
    if (newCalls.values.empty() && newPages.values.empty())
        return false;
    CentralTransaction transaction(m_central);
    upsert("calls", {"home_id", "trans_id"}, newCalls);
    upsert("pages", {"home_id", "page_id"}, newPages);
    centralExec("UPDATE homes SET last_copy = now() WHERE home_id = ?", {m_settings.homeId});
    transaction.commit();
    if (!newCalls.values.empty())
        m_mark.lastTransId = newCalls.values.back().at(1).toLongLong();
    if (!newPages.values.empty())
        m_mark.lastPageId = newPages.values.back().at(1).toLongLong();
    return int(newCalls.values.size()) == m_batch.calls ||
           int(newPages.values.size()) == m_batch.pages;
}

GroupCopier::Rows
GroupCopier::homeRows(const QString& sql, const QVariantList& params,
                      const std::function<QVariantList(const QSqlQuery&)>& row) const {
    QSqlQuery query(m_home);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError("The home's call log cannot be read: " + query.lastError().text());
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError("The home's call log cannot be read: " + query.lastError().text());
    Rows rows;
    while (query.next())
        rows.values.push_back(row(query));
    query.finish();
    return rows;
}

GroupCopier::Rows GroupCopier::calls(const QString& condition, const QVariantList& params) const {
    Rows rows = homeRows(
        "SELECT TransID, CallPointCode, CallPoint, CallCode, CallStart, CallEnd, DurationSeconds, "
        "EXISTS (SELECT 1 FROM CallTransactionPagers p WHERE p.TransactionID = c.TransID AND "
        "p.IsEscalation = 1) FROM CallTransactions c WHERE " +
            condition,
        params, [&](const QSqlQuery& q) {
            return QVariantList{m_settings.homeId,
                                q.value(0).toLongLong(),
                                textOrNull(q.value(1)),
                                textOrNull(q.value(2)),
                                textOrNull(q.value(3)),
                                instant(q.value(4), m_zone),
                                instant(q.value(5), m_zone),
                                numberOrNull(q.value(6)),
                                responseSeconds(q.value(4), q.value(5), q.value(6)),
                                q.value(7).toInt() != 0};
        });
    rows.columns = CallColumns;
    return rows;
}

GroupCopier::Rows GroupCopier::pages(const QString& condition, const QVariantList& params) const {
    Rows rows = homeRows(
        "SELECT ID, TransactionID, PagerNumber, PagerGroup, PagerUser, DateTimePageSent, "
        "PageState, DateTimePageLeft, PageNotSentReason, IsEscalation FROM CallTransactionPagers "
        "WHERE " +
            condition,
        params, [&](const QSqlQuery& q) {
            return QVariantList{m_settings.homeId,           q.value(0).toLongLong(),
                                q.value(1).toLongLong(),     numberOrNull(q.value(2)),
                                textOrNull(q.value(3)),      textOrNull(q.value(4)),
                                instant(q.value(5), m_zone), numberOrNull(q.value(6)),
                                instant(q.value(7), m_zone), textOrNull(q.value(8)),
                                DbValue::toBool(q.value(9))};
        });
    rows.columns = PageColumns;
    return rows;
}

void GroupCopier::upsert(const QString& table, const QStringList& keys, const Rows& rows) const {
    if (rows.values.empty())
        return;
    QStringList updates;
    for (const QString& column : rows.columns) {
        if (!keys.contains(column))
            updates << column + " = EXCLUDED." + column;
    }
    const auto statement = [&](int count) {
        return "INSERT INTO " + table + " (" + rows.columns.join(", ") + ") VALUES " +
               placeholders(count, int(rows.columns.size())) + " ON CONFLICT (" + keys.join(", ") +
               ") DO UPDATE SET " + updates.join(", ");
    };
    QSqlQuery full(m_central);
    bool fullPrepared = false;
    for (size_t first = 0; first < rows.values.size(); first += RowsPerStatement) {
        const int count = int(std::min<size_t>(RowsPerStatement, rows.values.size() - first));
        QSqlQuery partial(m_central);
        QSqlQuery& query = count == RowsPerStatement ? full : partial;
        if (&query == &partial || !fullPrepared) {
            if (!query.prepare(statement(count)))
                throw DatabaseError(CentralConnection::message(query.lastError()));
            fullPrepared = fullPrepared || &query == &full;
        }
        int position = 0;
        for (size_t i = first; i < first + size_t(count); ++i) {
            for (const QVariant& value : rows.values[i])
                query.bindValue(position++, value);
        }
        if (!query.exec())
            throw DatabaseError(CentralConnection::message(query.lastError()));
    }
}

std::vector<qint64> GroupCopier::centralKeys(const QString& sql) const {
    QSqlQuery query = CentralConnection::run(m_central, sql, {m_settings.homeId});
    std::vector<qint64> keys;
    while (query.next())
        keys.push_back(query.value(0).toLongLong());
    return keys;
}

void GroupCopier::centralExec(const QString& sql, const QVariantList& params) const {
    CentralConnection::run(m_central, sql, params);
}
