#!/bin/sh
# Runs a command on an X display of its own: a fresh Xvfb that ends with it,
# so that test binaries running side by side share no windows, focus or
# selection, and none can depend on another.
dir=$(mktemp -d "${TMPDIR:-/tmp}/brisa-display-XXXXXX")
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
waited=0
until [ -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$waited" -ge 1000 ]; then
    echo "with-display: Xvfb did not start" >&2
    cat "$dir/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
  fi
  sleep 0.01
  waited=$((waited + 1))
done
status=0
DISPLAY=":$(head -n 1 "$dir/display")" "$@" || status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$status"
