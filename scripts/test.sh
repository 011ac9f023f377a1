#!/bin/sh
# Installs what is missing, builds, and runs every check of the program:
#  1. the test suite (build/), each test binary on an X display of its own;
#  2. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
#     (build-asan/, build type Sanitize); any report fails it;
#  3. each libFuzzer target for 30 seconds (scripts/fuzz.sh; longer runs by
#     hand: sh scripts/fuzz.sh 3600);
#  4. the kill test: the import killed at random moments;
#  5. the end-to-end test: the built program driven by real mouse and
#     keyboard input, with a screenshot of each page under build/e2e-shots/.
# Ends with one summary of the figures.  The tests do not depend on the
# caller's locale.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh
jobs=$(nproc)
summary=build/summary
rm -rf "$summary"
mkdir -p "$summary"

ctest --test-dir build -j "$jobs" --output-on-failure
echo "test binaries passed: $(ctest --test-dir build -N | sed -n 's/^Total Tests: //p')" >"$summary/1-tests"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Sanitize >/dev/null
cmake --build build-asan -j "$jobs" >/dev/null
ctest --test-dir build-asan -j "$jobs" --output-on-failure
echo "sanitizers (ASan, UBSan, LSan): clean in all $(ctest --test-dir build-asan -N | sed -n 's/^Total Tests: //p') test binaries" >"$summary/2-sanitizers"

sh scripts/fuzz.sh 30
cp build-fuzz/runs/summary "$summary/3-fuzz"

# Through a file, not a pipe: a pipeline would take the status of tee.
./build/e2e/kill_test 20 >"$summary/kills.log"
cat "$summary/kills.log"
tail -n 1 "$summary/kills.log" >"$summary/4-kills"
rm "$summary/kills.log"

# Through a file, not a pipe: a failing end-to-end run must stop this script.
sh e2e/e2e.sh >"$summary/e2e.log"
tail -n 1 "$summary/e2e.log" >"$summary/5-end-to-end"
rm "$summary/e2e.log"

echo
echo "=== summary ==="
cat "$summary"/*
