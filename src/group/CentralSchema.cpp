#include "CentralSchema.h"

#include "CentralConnection.h"
#include "DatabaseError.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>

#include <vector>

namespace CentralSchema {

namespace {

const QStringList LogTables = {"homes", "call_points", "calls", "pages"};

// A home's rows are those of the homes registered under the role it logged in with.
const char* const OwnHome = "home_id IN (SELECT home_id FROM homes WHERE role_name = current_user)";

QStringList version1() {
    QStringList steps = {
        "DO $$ BEGIN "
        "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'velmora_home') THEN "
        "CREATE ROLE velmora_home NOLOGIN; END IF; "
        "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'velmora_reader') THEN "
        "CREATE ROLE velmora_reader NOLOGIN; END IF; END $$",
        "CREATE TABLE velmora_schema (version integer NOT NULL)",
        "INSERT INTO velmora_schema (version) VALUES (1)",
        "CREATE TABLE homes (home_id uuid PRIMARY KEY, home_name text NOT NULL, "
        "role_name name NOT NULL DEFAULT current_user, "
        "response_target_minutes integer NOT NULL DEFAULT 5, last_copy timestamptz)",
        "CREATE TABLE call_points (home_id uuid NOT NULL REFERENCES homes, number text NOT NULL, "
        "name text, resident text, PRIMARY KEY (home_id, number))",
        // response_seconds is the call's length as the home reckons it (its elapsed length, or
        // the two times through the home's own zone rules, never negative); null while open.
        "CREATE TABLE calls (home_id uuid NOT NULL REFERENCES homes, trans_id integer NOT NULL, "
        "call_point_code text, call_point text, call_code text, call_start timestamptz, "
        "call_end timestamptz, duration_seconds integer, response_seconds integer, "
        "escalated boolean NOT NULL DEFAULT false, PRIMARY KEY (home_id, trans_id))",
        // The group report reads a month of every home from this index alone.
        "CREATE INDEX calls_report ON calls (call_start) INCLUDE (home_id, call_point_code, "
        "response_seconds, escalated)",
        "CREATE TABLE pages (home_id uuid NOT NULL REFERENCES homes, page_id integer NOT NULL, "
        "trans_id integer NOT NULL, pager_number integer, pager_group text, pager_user text, "
        "page_sent timestamptz, page_state smallint, page_left timestamptz, "
        "not_sent_reason text, is_escalation boolean NOT NULL DEFAULT false, "
        "PRIMARY KEY (home_id, page_id))",
        "CREATE INDEX pages_call ON pages (home_id, trans_id)",
        // The rows a home still has to settle: calls open and pages waiting when copied.
        "CREATE INDEX calls_open ON calls (home_id) WHERE call_end IS NULL",
        "CREATE INDEX pages_waiting ON pages (home_id) WHERE page_state = 0",
        "GRANT SELECT ON velmora_schema TO velmora_home, velmora_reader",
        "GRANT SELECT, INSERT, UPDATE ON homes, call_points, calls, pages TO velmora_home",
        "GRANT SELECT ON homes, call_points, calls, pages TO velmora_reader",
        "CREATE POLICY own_home ON homes TO velmora_home USING (role_name = current_user) "
        "WITH CHECK (role_name = current_user)",
    };
    for (const QString& table : LogTables) {
        steps << "ALTER TABLE " + table + " ENABLE ROW LEVEL SECURITY";
        steps << "CREATE POLICY read_all ON " + table +
                     " FOR SELECT TO velmora_reader USING (true)";
        if (table != "homes")
            steps << "CREATE POLICY own_rows ON " + table + " TO velmora_home USING (" + OwnHome +
                         ") WITH CHECK (" + OwnHome + ")";
    }
    return steps;
}

// One home's response-times report from the copy: the home's clock (its zone) for the hours and
// days, the residents by their home's ID for the residents calling more. The reports read each
// home's month from one range of an index that holds all they need: the index by start alone
// made the group report sort the month of every home by home.
QStringList version2() {
    return {"ALTER TABLE homes ADD COLUMN time_zone text",
            "ALTER TABLE call_points ADD COLUMN resident_id integer",
            "CREATE INDEX calls_home_start ON calls (home_id, call_start) INCLUDE "
            "(call_point_code, response_seconds, escalated)",
            "DROP INDEX calls_report"};
}

// Step n takes the schema from version n - 1 to n.
const std::vector<QStringList>& steps() {
    static const std::vector<QStringList> all = {version1(), version2()};
    return all;
}

void run(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(CentralConnection::message(query.lastError()) + " (" + sql + ")");
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {}) {
    QSqlQuery query = CentralConnection::run(db, sql, params);
    return query.next() ? query.value(0) : QVariant();
}

void runStep(QSqlDatabase db, int version) {
    if (!db.transaction())
        throw DatabaseError(CentralConnection::message(db.lastError()));
    try {
        for (const QString& statement : steps()[version - 1])
            run(db, statement);
        if (version > 1)
            run(db, "UPDATE velmora_schema SET version = " + QString::number(version));
        if (!db.commit())
            throw DatabaseError(CentralConnection::message(db.lastError()));
    } catch (const DatabaseError& e) {
        db.rollback();
        throw DatabaseError(QString("The central database could not be taken to version %1: %2")
                                .arg(version)
                                .arg(e.message()));
    }
}

QString literal(const QSqlDatabase& db, const QString& text) {
    QSqlField field("value", QMetaType(QMetaType::QString));
    field.setValue(text);
    return db.driver()->formatValue(field);
}

} // namespace

int version(const QSqlDatabase& db) {
    if (scalar(db, "SELECT to_regclass('velmora_schema') IS NOT NULL").toBool() == false)
        return 0;
    return scalar(db, "SELECT max(version) FROM velmora_schema").toInt();
}

void init(const QSqlDatabase& db) {
    if (version(db) > 0)
        throw DatabaseError("The database already holds the central schema; use upgrade.");
    for (int step = 1; step <= CurrentVersion; ++step)
        runStep(db, step);
}

int upgrade(const QSqlDatabase& db) {
    const int from = version(db);
    if (from == 0)
        throw DatabaseError("The central database is not set up; use init.");
    if (from > CurrentVersion)
        throw DatabaseError(QString("The central database is at version %1, newer than this "
                                    "program knows (%2).")
                                .arg(from)
                                .arg(CurrentVersion));
    for (int step = from + 1; step <= CurrentVersion; ++step)
        runStep(db, step);
    return CurrentVersion;
}

QStringList check(const QSqlDatabase& db) {
    QStringList problems;
    const int found = version(db);
    if (found == 0)
        return {"The central database is not set up."};
    if (found != CurrentVersion)
        problems << QString("The central schema is at version %1; this program needs %2.")
                        .arg(found)
                        .arg(CurrentVersion);
    for (const QString& table : LogTables) {
        const QVariant secured =
            scalar(db, "SELECT relrowsecurity FROM pg_class WHERE oid = to_regclass(?)", {table});
        if (secured.isNull())
            problems << "The table " + table + " is missing.";
        else if (!secured.toBool())
            problems << "The table " + table + " has no row-level security.";
    }
    for (const char* role : {HomeRole, ReaderRole}) {
        if (scalar(db, "SELECT count(*) FROM pg_roles WHERE rolname = ?", {QString(role)})
                .toInt() == 0)
            problems << QString("The role %1 is missing.").arg(role);
    }
    return problems;
}

void createLoginRole(const QSqlDatabase& db, const QString& role, const QString& password,
                     bool reader) {
    // A role's name and password cannot be bound in CREATE ROLE: the name is limited to plain
    // letters, digits and underscores, the password quoted by the driver.
    static const QRegularExpression plainName("^[A-Za-z_][A-Za-z0-9_]{0,62}$");
    if (!plainName.match(role).hasMatch())
        throw DatabaseError("A role name is letters, digits and underscores: " + role);
    const QString name = db.driver()->escapeIdentifier(role, QSqlDriver::TableName);
    run(db, "CREATE ROLE " + name + " LOGIN PASSWORD " + literal(db, password) + " IN ROLE " +
                (reader ? ReaderRole : HomeRole));
}

} // namespace CentralSchema
