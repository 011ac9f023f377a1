#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite on a
# virtual X display.  The tests do not depend on the caller's locale.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir build -j "$(nproc)" --output-on-failure
