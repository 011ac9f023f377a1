#!/bin/sh
# The end-to-end test: starts the built program on a display of its own and
# drives it only with real mouse and keyboard input (xdotool), then checks
# the database file and keeps a screenshot of each step in build/e2e-shots/.
# Steps: connect a file through the real file dialog, add a record through
# the form, export the table to CSV and import a CSV file through the real
# file dialogs, search by keyword and sort by a heading on the record page,
# update and delete a record through the edit panel, add and rename a column.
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
# fail TEXT: stop the test with a message saying which check failed.
fail() {
  echo "end-to-end: $*" >&2
  exit 1
}
# message_box: waits for a Tk message box and answers it with Return (its
# default button: OK, or yes for a question); then waits until it is gone.
message_box() {
  box=$(timeout 5 xdotool search --sync --onlyvisible --class Dialog | head -n 1)
  [ -n "$box" ] || fail "no message box appeared"
  sleep 0.2
  xdotool key Return
  for wait in 1 2 3 4 5 6 7 8 9 10; do
    xdotool search --onlyvisible --class Dialog | grep -qx "$box" || return 0
    sleep 0.2
  done
  fail "the message box did not close"
}
# search_keyword WORD: the record page's keyword entry set to WORD, "検索".
search_keyword() {
  click 243 198
  xdotool key --delay 30 End shift+Home BackSpace
  xdotool type --delay 20 "$1"
  click 336 198
}
# open_found_row KEYWORD: searches for KEYWORD and double-clicks the first
# row found, which opens the edit panel.
open_found_row() {
  search_keyword "$1"
  click 567 165
  xdotool click --repeat 2 --delay 80 1
  sleep 0.5
}
# file_dialog PATH: waits for the Tk file dialog, types PATH over the
# preselected name and confirms it; then waits until the dialog is gone.
file_dialog() {
  timeout 5 xdotool search --sync --onlyvisible --class TkFDialog >/dev/null ||
    fail "no file dialog appeared"
  xdotool type --delay 20 "$1"
  xdotool key Return
  for wait in 1 2 3 4 5 6 7 8 9 10; do
    xdotool search --onlyvisible --class TkFDialog >/dev/null || return 0
    sleep 0.2
  done
  fail "the file dialog did not close"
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
kill -0 "$program" || fail "the program ended"
[ "$(sqlite3 "$work/shop.db" 'PRAGMA integrity_check')" = ok ]
rows=$(sqlite3 "$work/shop.db" 'SELECT name, qty FROM items ORDER BY id' | tr '\n' ' ')
[ "$rows" = "pen|3 ink|7 " ] || fail "rows are $rows"

# "エクスポCSV": the table written to a typed path through the save dialog.
click 1263 269
file_dialog "$work/out.csv"
shot 6-exported
printf 'id,name,qty\r\n1,pen,3\r\n2,ink,7\r\n' >"$work/expected.csv"
cmp "$work/expected.csv" "$work/out.csv" || fail "exported CSV differs: $(od -c "$work/out.csv" | head -n 5)"

# "CSV選択" through the open dialog, then "データinsert" ("挿入" is ticked:
# the records are added to the table).
printf 'id,name,qty\r\n10,cup,2\r\n11,"mug, blue",5\r\n' >"$work/in.csv"
click 1137 211
file_dialog "$work/in.csv"
click 1234 211
sleep 0.5
shot 7-imported
rows=$(sqlite3 "$work/shop.db" 'SELECT id, name, qty FROM items ORDER BY id' | tr '\n' ' ')
[ "$rows" = "1|pen|3 2|ink|7 10|cup|2 11|mug, blue|5 " ] || fail "rows after import are $rows"

# "検索・抽出・並び替え": a keyword and "検索", then a click on the heading "qty".
click 546 109
sleep 1
xdotool windowfocus --sync "$window"
search_keyword n
shot 8-searched
click 1213 146
shot 9-sorted

# Double-click the one row found, a new qty in the edit panel, "更新"; then
# another row opened and "削除", answered yes.
open_found_row pen
shot 10-edit-panel
click 752 287
xdotool key --delay 30 End shift+Home BackSpace
xdotool type --delay 20 "4"
click 338 222
shot 11-updated
message_box
row=$(sqlite3 "$work/shop.db" 'SELECT name, qty FROM items WHERE id = 1')
[ "$row" = "pen|4" ] || fail "row 1 after the update is $row"
open_found_row ink
click 1154 222
shot 12-delete-question
message_box
message_box
shot 13-deleted
rows=$(sqlite3 "$work/shop.db" 'SELECT id FROM items ORDER BY id' | tr '\n' ' ')
[ "$rows" = "1 10 11 " ] || fail "ids after the delete are $rows"

# "オペレーション": a column "note" added with "実行"; then "qty" chosen in
# the column list and renamed to "amount" with "変更実行", confirmed.
click 398 109
sleep 1
xdotool windowfocus --sync "$window"
click 986 450
xdotool type --delay 20 "note"
click 1262 450
message_box
shot 14-column-added
click 264 247
click 930 203
xdotool type --delay 20 "amount"
shot 15-rename-typed
click 1162 203
message_box
message_box
shot 16-column-renamed
columns=$(sqlite3 "$work/shop.db" "SELECT name || ':' || type FROM pragma_table_info('items')" | tr '\n' ' ')
[ "$columns" = "id:INTEGER name:TEXT amount:INTEGER note:TEXT " ] || fail "columns are $columns"
[ "$(sqlite3 "$work/shop.db" 'SELECT amount FROM items WHERE id = 1')" = 4 ] || fail "the renamed column lost its value"
kill -0 "$program" || fail "the program ended"
[ "$(sqlite3 "$work/shop.db" 'PRAGMA integrity_check')" = ok ] || fail "the file is damaged"
echo "end-to-end: $(ls "$shots" | wc -l) screenshots in $shots"
