#!/bin/sh
# The end-to-end test: starts the built program on a display of its own and
# drives it only with real mouse and keyboard input (xdotool), then checks
# the database file and keeps a screenshot of each step in build/e2e-shots/.
# Steps so far: connect a file through the real file dialog, add a record
# through the form.  Still to come here: CSV import and export, and the
# steps of the other pages (search, sort, edit, delete, columns).
#
#   sh e2e/e2e.sh          (scripts/test.sh runs it)
set -e
cd "$(dirname "$0")/.."
[ -n "$BRISA_E2E_DISPLAY" ] || exec env BRISA_E2E_DISPLAY=1 sh scripts/with-display.sh sh "$0" "$@"
shots=build/e2e-shots
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d /tmp/brisa-e2e-XXXXXX)
trap 'kill "$program" 2>/dev/null; rm -rf "$work"' EXIT
sqlite3 "$work/shop.db" "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER); INSERT INTO items(name, qty) VALUES ('pen', 3);"

./build/brisa &
program=$!
window=$(xdotool search --sync --class Brisa | head -n 1)
sleep 1

# click X Y: a real click at screen pixel (X, Y) of the 1920x1080 display.
click() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.5
}
shot() {
  import -window root "$shots/$1.png"
}

shot 1-start
# "接続", then the path typed into the dialog's file name field.
click 648 182
sleep 1.5
shot 2-file-dialog
xdotool type --delay 20 "$work/shop.db"
xdotool key Return
sleep 1
shot 3-connected

# The form: the newest row's values replaced by typed ones, then "保存".
# Without a window manager nobody gives the window the keyboard focus back
# after the dialog closed: ask X for it, as a window manager would.
# The first keys after that still get lost, so the first field is typed twice.
xdotool windowfocus --sync "$window"
for attempt in 1 2; do
  click 985 520
  xdotool key --delay 30 End shift+Home BackSpace
  xdotool type --delay 20 "7"
done
click 808 520
xdotool key --delay 30 End shift+Home BackSpace
xdotool type --delay 20 "ink"
shot 4-form-typed
click 897 560
sleep 0.5
shot 5-saved
xdotool key Return
sleep 0.5

# The program must still run and the file must be intact.
kill -0 "$program"
[ "$(sqlite3 "$work/shop.db" 'PRAGMA integrity_check')" = ok ]
rows=$(sqlite3 "$work/shop.db" 'SELECT name, qty FROM items ORDER BY id' | tr '\n' ' ')
[ "$rows" = "pen|3 ink|7 " ] || { echo "end-to-end: rows are $rows" >&2; exit 1; }
echo "end-to-end: $(ls "$shots" | wc -l) screenshots in $shots"
