# The program's first window written as a plain Tk script, for scale in
# bench_startup: the same toolkit settings, the container with three stacked
# pages, and the database page with the same widgets, texts, fonts, colours,
# options and grid cells (the buttons do nothing).  What the program takes
# beyond this script is what the program itself adds to its page.
tk scaling [expr {96.0 / 72.0}]
foreach name {TkDefaultFont TkTextFont TkMenuFont TkHeadingFont TkTooltipFont TkFixedFont} {
    font configure $name -size 9
}

grid rowconfigure . 0 -weight 1
grid columnconfigure . 0 -weight 1
frame .c
grid .c -row 0 -column 0 -sticky nsew
grid rowconfigure .c 0 -weight 1
grid columnconfigure .c 0 -weight 1
foreach page {start one two} {
    frame .c.$page
    grid .c.$page -row 0 -column 0 -sticky nsew
}
set p .c.start

# Top panel with the maker label.
set t [frame $p.top -pady 5 -bg skyblue]
pack $t -fill x
pack [label $t.title -text "トップパネル" -font {Arial 16 bold} -bg skyblue -fg white] -side left -padx 10
pack [button $t.b0 -text "db設定" -bg white -command {}] -side left -padx 5 -pady 5
pack [button $t.b1 -text "オペレーション" -bg white -font {Arial 10} -command {}] -side left -padx 5 -pady 5
pack [button $t.b2 -text "検索・抽出・並び替え" -bg white -font {Arial 10} -command {}] -side left -padx 5 -pady 5
pack [button $t.quit -text "終了" -width 10 -font {Arial 10} -bg red -fg white -command {}] -side left -padx 5 -pady 5
pack [label $t.maker -text "BY TOLVANEK" -font {Helvetica 10} -bg skyblue -fg red] -side right -padx 10

set m [frame $p.main]
pack $m -fill both -expand 1
grid columnconfigure $m 0 -weight 1
grid columnconfigure $m 1 -weight 2
grid rowconfigure $m 0 -weight 1
set l [labelframe $m.left -text "DB操作" -padx 10 -pady 10 -bg lightcyan]
grid $l -row 0 -column 0 -sticky nsew -padx 5 -pady 5
set r [labelframe $m.right -text "CSV・テーブル操作" -padx 10 -pady 10 -bg lightyellow]
grid $r -row 0 -column 1 -sticky nsew -padx 5 -pady 5

# Left pane.
grid [label $l.lbl1 -text "対象DB"] -row 1 -column 0
grid [entry $l.ent1 -width 50] -row 1 -column 1
grid [button $l.btn1 -text "接続" -command {}] -row 1 -column 2
grid [label $l.lbl2 -text "テーブルリスト"] -row 2 -column 0
grid [listbox $l.lstb -height 7 -width 50] -row 2 -column 1
grid [label $l.lbl3 -text "対象テーブル"] -row 3 -column 0
grid [entry $l.ent3 -width 50] -row 3 -column 1
$l.ent3 configure -state readonly
grid [button $l.btn3 -text "tbl削除" -command {}] -row 3 -column 2
grid [label $l.lbl4a -text "新規db" -bg lightcyan] -row 4 -column 0
grid [entry $l.ent4 -width 50] -row 4 -column 1
grid [button $l.btn4 -text "作成実行" -command {}] -row 4 -column 2
grid [label $l.lbl4 -text "" -bg lightcyan] -row 8 -column 0
grid [text $l.text6 -height 10 -width 65] -row 10 -column 0 -rowspan 3 -columnspan 3
grid [entry $l.ent7 -width 50 -bg lightcyan] -row 19 -column 1
grid [text $l.text8 -height 10 -width 65 -bg lightyellow] -row 20 -column 0 -rowspan 3 -columnspan 3

# Right pane.
proc row_frame {r name row} {
    set f [frame $r.$name -bg lightyellow]
    grid $f -row $row -column 4 -columnspan 4 -sticky w
    return $f
}
set f [row_frame $r del 1]
grid [label $f.cap -text "削除DB"] -row 0 -column 0 -padx 5
grid [entry $f.ent10 -width 50] -row 0 -column 1 -padx 5
$f.ent10 configure -state readonly
grid [button $f.sel -text "選択" -command {}] -row 0 -column 2 -padx 5
grid [button $f.del -text "削除実行" -command {}] -row 0 -column 3 -padx 5

set f [row_frame $r imp 5]
grid [label $f.cap -text "CSV"] -row 0 -column 0 -padx 5
grid [entry $f.ent12 -width 40] -row 0 -column 1 -padx 5
grid [button $f.sel -text "CSV選択" -command {}] -row 0 -column 2 -padx 5
grid [button $f.ins -text "データinsert" -command {}] -row 0 -column 3 -padx 5
set ::Val1 1
grid [checkbutton $f.chk -text "挿入" -variable ::Val1] -row 0 -column 4 -padx 5

set f [row_frame $r clr 9]
grid [label $f.cap -text "テーブルを空にします。"] -row 1 -column 1 -columnspan 3 -padx 5
grid [entry $f.ent13 -width 42] -row 1 -column 5 -columnspan 2 -padx 5
$f.ent13 configure -state readonly
grid [button $f.run -text "実行" -command {}] -row 1 -column 7 -padx 5

set f [row_frame $r exp 11]
grid [label $f.cap -text "テーブル"] -row 0 -column 0 -padx 5
grid [entry $f.ent14 -width 52] -row 0 -column 1 -padx 5
$f.ent14 configure -state readonly
grid [button $f.exp -text "エクスポCSV" -command {}] -row 0 -column 2 -rowspan 2

set f [row_frame $r crt 14]
grid [label $f.cap -text "テーブル作成クエリ文"] -row 1 -column 0 -columnspan 3 -sticky w
grid [entry $f.createtbl -width 44] -row 1 -column 3 -columnspan 2 -padx 5
grid [button $f.run -text "tbl作成" -command {}] -row 1 -column 7

text $r.entryBox1 -height 8 -width 80 -wrap char
$r.entryBox1 insert end "例：\nCREATE TABLE users(id integer primary key autoincrement, username varchar(20) NOT NULL, hashed_passwd TEXT NOT NULL);\n\n注）必ずid integer primary key autoincrement,\n注）カラムの個数は最大20まで\n"
grid $r.entryBox1 -row 15 -column 4 -columnspan 3 -sticky w
$r.entryBox1 configure -state disabled
grid [label $r.text9 -text "新規データ入力" -height 2 -width 50 -bg lightyellow] -row 18 -column 4 -columnspan 3 -rowspan 3
$r.text9 configure -state disabled

raise $p
wm title . "データベース操作 Brisa"
wm geometry . 1280x730+100+85
