#!/bin/sh
# The care group's two speed figures, on a PostgreSQL server of its own in a temporary folder:
#  1. a month's group-response report over 50 homes with a year of calls each (25 million calls,
#     made in SQL with generate_series);
#  2. a week's backlog of one home (10,000 calls, 60,000 page rows) copied to the central database.
# Usage: bench/group-bench.sh [BUILD_DIR [KEEP_DIR]]   (default build; its bin/ holds
# velmora-group, velmora-db and velmora-report). Not part of the test suite: generating the calls
# takes many minutes. With KEEP_DIR the server's folder is kept there and the calls are generated
# only the first time, so later runs measure at once; run the first one under `nice`.
set -eu
BIN=$(cd "${1:-build}/bin" && pwd)
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
# No "." in the folder: the report tool refuses such file names, as the export window does.
KEEP="${2:-}"
if [ -n "$KEEP" ]; then
    mkdir -p "$KEEP"
    WORK=$(cd "$KEEP" && pwd)
else
    WORK=$(mktemp -d /tmp/velmora-group-bench-XXXXXX)
fi
PORT=$(( 20000 + $$ % 20000 ))
AS=""
if [ "$(id -u)" = 0 ]; then
    # The server refuses to run as root.
    chown nobody "$WORK"
    AS="runuser -u nobody --"
fi
cleanup() {
    $AS "$PGBIN/pg_ctl" -D "$WORK/data" -m fast -w stop >/dev/null 2>&1 || true
    if [ -z "$KEEP" ]; then rm -rf "$WORK"; fi
}
trap cleanup EXIT
FRESH=""
# A first run stopped before its calls were all made starts again from nothing.
if [ ! -f "$WORK/generated" ]; then
    FRESH=yes
    rm -rf "$WORK/data"
    $AS "$PGBIN/initdb" -D "$WORK/data" -U postgres -A trust --no-sync -E UTF8 --locale=C.UTF-8 >/dev/null
fi
rm -f "$WORK/server.log" "$WORK/home.mdb"
$AS "$PGBIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w \
    -o "-k $WORK -p $PORT -h '' -c shared_buffers=1GB -c maintenance_work_mem=1GB -c log_min_duration_statement=0" \
    start >/dev/null
PG="host=$WORK port=$PORT user=postgres"
psql() { command psql -X -q -v ON_ERROR_STOP=1 -h "$WORK" -p "$PORT" -U postgres "$@"; }
now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc; }

if [ -n "$FRESH" ]; then
psql -d postgres -c "CREATE DATABASE velmora_group"
"$BIN/velmora-group" init --pg "$PG dbname=velmora_group"

echo "Generating 50 homes x 500,000 calls (one year each)..."
start=$(now)
psql -d velmora_group <<'SQL'
INSERT INTO homes (home_id, home_name, role_name, response_target_minutes)
SELECT md5('home' || h)::uuid, 'Home ' || lpad(h::text, 2, '0'), 'bench', 5
FROM generate_series(1, 50) h;
-- The indexes are made after the rows, as a restore would; the same definitions as the schema's.
DROP INDEX calls_home_start;
DROP INDEX calls_open;
ALTER TABLE calls DROP CONSTRAINT calls_pkey;
INSERT INTO calls (home_id, trans_id, call_point_code, call_point, call_code, call_start,
                   call_end, duration_seconds, response_seconds, escalated)
SELECT md5('home' || h)::uuid, n, lpad((n % 120)::text, 4, '0'), 'Room ' || (n % 120), 'NN',
       t, t + make_interval(secs => d), d, d, n % 37 = 0
FROM generate_series(1, 50) h, generate_series(1, 500000) n,
     LATERAL (SELECT timestamptz '2025-04-01 00:00+00' + n * interval '63 seconds' AS t,
                     20 + (hashint4(n * 50 + h) & 1023) AS d) x;
ALTER TABLE calls ADD PRIMARY KEY (home_id, trans_id);
CREATE INDEX calls_home_start ON calls (home_id, call_start) INCLUDE (call_point_code,
    response_seconds, escalated);
CREATE INDEX calls_open ON calls (home_id) WHERE call_end IS NULL;
VACUUM ANALYZE calls;
SQL
echo "  made in $(since "$start") s; $(psql -d velmora_group -At -c 'SELECT count(*) FROM calls') calls"
    touch "$WORK/generated"
else
    "$BIN/velmora-group" upgrade --pg "$PG dbname=velmora_group" >/dev/null
    # The last run's backlog goes, so the copy below starts from nothing again.
    psql -d velmora_group -c "DELETE FROM pages; DELETE FROM calls WHERE home_id NOT IN
        (SELECT md5('home' || h)::uuid FROM generate_series(1, 50) h); DELETE FROM call_points;
        DELETE FROM homes WHERE role_name <> 'bench'"
    psql -d velmora_group -c "VACUUM ANALYZE calls, pages"
fi

for run in 1 2 3; do
    start=$(now)
    "$BIN/velmora-report" --pg "$PG dbname=velmora_group" --report group-response \
        --from "2026-01-01 00:00:00" --to "2026-01-31 23:59:59" --out "$WORK/group.pdf" >/dev/null
    echo "group-response, January 2026, 50 homes: $(since "$start") s (whole tool, to the PDF)"
done
# QPSQL runs a prepared query as EXECUTE: its duration is the report query's time on the server.
grep -o 'duration: [0-9.]* ms  statement: EXECUTE' "$WORK/server.log" |
    sed 's/  statement: EXECUTE//; s/^/  the query on the server: /'

echo "A week's backlog of one home: 10,000 calls, 60,000 page rows..."
"$BIN/velmora-db" create "$WORK/home.mdb" >/dev/null
sqlite3 "$WORK/home.mdb" <<'SQL'
INSERT INTO Settings (AdminPassword) VALUES ('');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode, CallStart, CallEnd, DurationSeconds)
SELECT printf('%04d', i % 120), 'Room ' || (i % 120), 'NN',
       datetime('2026-03-01 00:00:00', '+' || (i * 60) || ' seconds'),
       datetime('2026-03-01 00:00:00', '+' || (i * 60 + 90) || ' seconds'), 90 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999)
INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, PagerUser,
    DateTimePageSent, PageState, DateTimePageLeft, IsEscalation)
SELECT i / 6 + 1, i % 6 + 1, 'Day staff', 'Nurse ' || (i % 6), '2026-03-01 00:00:00', 1,
       '2026-03-01 00:00:01', 0 FROM n;
SQL
"$BIN/velmora-db" group-configure "$WORK/home.mdb" --host "$WORK" --port "$PORT" \
    --database velmora_group --user postgres --home-name "Bench home" --tls disable >/dev/null
start=$(now)
"$BIN/velmora-group" copy --db "$WORK/home.mdb"
echo "copied in $(since "$start") s: $(psql -d velmora_group -At -c "SELECT count(*) FROM calls c JOIN homes h USING (home_id) WHERE h.home_name = 'Bench home'") calls, $(psql -d velmora_group -At -c "SELECT count(*) FROM pages") page rows"
