# The bare side of bench_tree_fill: the same tree refilled by a plain Tcl
# loop in `wish`.  Reads the rows (one Tcl list of rows, UTF-8) from the
# file named by its argument before any timing, then answers on standard
# input: "fill" refills the tree and prints the microseconds it took,
# "dump FILE" writes every item's values as one Tcl list, "exit" ends.
set f [open [lindex $argv 0] r]
fconfigure $f -encoding utf-8
set rows [read $f]
close $f
llength $rows  ;# parsed once, as the program holds its rows before a refill

set columns {c1 c2 c3 c4 c5}
ttk::treeview .t -show headings -columns $columns
foreach c $columns {.t heading $c -text $c}
pack .t -fill both -expand 1
wm geometry . 900x500
update

fconfigure stdout -buffering line
while {[gets stdin line] >= 0} {
    switch -- [lindex $line 0] {
        fill {
            set start [clock microseconds]
            .t delete [.t children {}]
            foreach row $rows {
                .t insert {} end -values $row
            }
            puts [expr {[clock microseconds] - $start}]
            update
        }
        dump {
            set out [open [lindex $line 1] w]
            fconfigure $out -encoding utf-8
            set all {}
            foreach item [.t children {}] {lappend all [.t item $item -values]}
            puts -nonewline $out $all
            close $out
            puts ok
        }
        exit {
            exit 0
        }
    }
}
exit 0
