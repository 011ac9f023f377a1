#!/bin/sh
# CSV import and export of a large table against the sqlite3 shell doing the
# same work, each as a ratio of times in one run, with the peak memory of
# every side.  Run by hand from the project root after a build:
#   sh bench/csv_transfer.sh [rows] [runs]
# Needs the sqlite3 shell and GNU time (apt-get install -y sqlite3 time).
# Goals: import at most 0.95 of the shell's time, export at most 0.9, peak
# memory under 64 MiB for both.  Each side's best time of `runs` counts.
set -e
ROWS=${1:-1000000}
RUNS=${2:-3}
BENCH=${BENCH:-./build/bench/bench_csv_transfer}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/brisa-bench-csv-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
CSV="$WORK/in.csv"

# The shell's side: the same five TEXT columns created first, then the
# file's records after its header row.
cat >"$WORK/import.sql" <<EOF
CREATE TABLE t("id" TEXT, "名前" TEXT, "住所" TEXT, "メモ" TEXT, "日付" TEXT);
.import --csv --skip 1 $CSV t
EOF
SHELL_IMPORT='sqlite3 "$1" <"$2"'
SHELL_EXPORT='sqlite3 -csv -header "$1" "SELECT * FROM t" >"$2"'

# Runs a command; prints its wall time in milliseconds and its peak
# resident memory in KiB.
measure() {
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$WORK/rss" "$@" >/dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 )) $(tail -n 1 "$WORK/rss")"
}

# Best time and largest peak memory over RUNS runs of a command; the
# database file named by $DB is deleted before each run when $FRESH is 1.
best_of() {
  best=""; peak=0; i=0
  while [ $i -lt "$RUNS" ]; do
    if [ "$FRESH" = 1 ]; then rm -f "$DB" "$DB-journal"; fi
    r=$(measure "$@")
    t=${r% *}; m=${r#* }
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    if [ "$m" -gt "$peak" ]; then peak=$m; fi
    i=$((i + 1))
  done
  echo "$best $peak"
}

# Prints one comparison line: name, both sides, the ratio and its goal.
report() {
  awk -v n="$1" -v a="$2" -v b="$3" -v goal="$4" 'BEGIN {
    split(a, x, " "); split(b, y, " ");
    printf "%s: brisa %d ms, %.1f MiB peak; sqlite3 shell %d ms, %.1f MiB peak; ratio %.2f (goal <= %s, memory goal < 64 MiB)\n",
           n, x[1], x[2] / 1024, y[1], y[2] / 1024, x[1] / y[1], goal }'
}

"$BENCH" generate "$CSV" "$ROWS" >/dev/null
cat "$CSV" >/dev/null
echo "input: $ROWS rows of 5 columns, $(wc -c <"$CSV") bytes"

FRESH=1
DB="$WORK/ours.db"; import_ours=$(best_of "$BENCH" import "$DB" t "$CSV")
DB="$WORK/shell.db"; import_shell=$(best_of sh -c "$SHELL_IMPORT" sh "$DB" "$WORK/import.sql")
# Both tables must hold the same records.
sqlite3 -csv "$WORK/ours.db" 'SELECT * FROM t' >"$WORK/ours-rows.csv"
sqlite3 -csv "$WORK/shell.db" 'SELECT * FROM t' >"$WORK/shell-rows.csv"
if cmp -s "$WORK/ours-rows.csv" "$WORK/shell-rows.csv"; then
  echo "imported records: the same on both sides"
else
  echo "imported records: DIFFER between the two sides"
fi
rm -f "$WORK/ours-rows.csv" "$WORK/shell-rows.csv"

FRESH=0
DB="$WORK/ours.db"
export_ours=$(best_of "$BENCH" export "$DB" t "$WORK/ours.csv")
export_shell=$(best_of sh -c "$SHELL_EXPORT" sh "$DB" "$WORK/shell.csv")
if cmp -s "$CSV" "$WORK/ours.csv"; then
  echo "exported file: byte for byte the imported one"
else
  echo "exported file: DIFFERS from the imported one"
fi

report import "$import_ours" "$import_shell" 0.95
report export "$export_ours" "$export_shell" 0.9
