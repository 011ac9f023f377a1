#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs
# each for SECONDS (default 30), several at once.  Each starts from its
# corpus fuzz/corpus/<target>/ (the regression inputs kept in git), and the
# inputs that reach new code are merged back into it; a crashing input is
# saved there too (crash-*), so that every later run tries it again.
# Ends with one line of how many inputs each target ran.
#
#   sh scripts/fuzz.sh               # the bounded run of the test command
#   sh scripts/fuzz.sh 3600 numbers  # a long run of one target, by hand
set -e
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=${*:-"csv_reader value_forms unicode numbers create_table"}
CXX=clang++ cmake -S . -B build-fuzz -DBRISA_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_all >/dev/null
runs=build-fuzz/runs
rm -rf "$runs"
mkdir -p "$runs"

# run_target NAME: one bounded run, then the merge; writes NAME.status.
run_target() {
  t=$1
  mkdir -p "fuzz/corpus/$t" "$runs/$t.new"
  status=0
  ASAN_OPTIONS=detect_leaks=1 "build-fuzz/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="fuzz/corpus/$t/crash-" \
    "$runs/$t.new" "fuzz/corpus/$t" >"$runs/$t.log" 2>&1 || status=$?
  "build-fuzz/fuzz/${t}_fuzz" -merge=1 "fuzz/corpus/$t" "$runs/$t.new" >"$runs/$t.merge.log" 2>&1 || true
  echo "$status" >"$runs/$t.status"
}

parallel=$(nproc)
running=0
for t in $targets; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait
    running=0
  fi
done
wait

failed=""
line="fuzz inputs run:"
for t in $targets; do
  count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$runs/$t.log" | tail -n 1)
  line="$line $t=${count:-0}"
  if [ "$(cat "$runs/$t.status")" != 0 ]; then
    failed="$failed $t"
    echo "fuzz: $t found a failure; see $runs/$t.log and fuzz/corpus/$t/crash-*" >&2
    grep -E "check failed|ERROR|runtime error" "$runs/$t.log" | head -n 5 >&2
  fi
done
echo "$line" | tee "$runs/summary"
[ -z "$failed" ]
