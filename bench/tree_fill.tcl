# The bare side of bench_tree_fill: a plain `wish` with SQLite's Tcl
# binding.  Arguments: the database file and the SELECT (ROWID first, then
# the five columns c1 .. c5).  Answers on standard input:
#   "fill GEN"  refills .t from the SELECT as the program's refill does: the
#               new items behind the old ones, each with the id GEN:ROWID
#               and the five cells as one list, then the old items deleted;
#               prints the microseconds it took and the number of items.
#   "made"      for reading only: refills the tree .m from rows made once,
#               before any timing (no query, no values made in the run);
#               prints the same three figures.
#   "dump FILE" writes each item of .t as {id {values}}, one Tcl list.
#   "exit"      ends.
package require sqlite3

# The nanoseconds this thread has run on a CPU, as the kernel counts them
# (the program's side reads the same counter).
proc cpu_ns {} {
    set f [open /proc/thread-self/schedstat r]
    set ns [lindex [read $f] 0]
    close $f
    return $ns
}

lassign $argv dbfile sql
sqlite3 db $dbfile -readonly 1

set columns {c1 c2 c3 c4 c5}
ttk::treeview .t -show headings -columns $columns
foreach c $columns {.t heading $c -text $c}
pack .t -fill both -expand 1
wm geometry . 900x500
toplevel .w2
ttk::treeview .w2.m -show headings -columns $columns
pack .w2.m -fill both -expand 1
wm geometry .w2 900x500
set made {}
db eval $sql {lappend made [list $c1 $c2 $c3 $c4 $c5]}
update

fconfigure stdout -buffering line
while {[gets stdin line] >= 0} {
    switch -- [lindex $line 0] {
        fill {
            set gen [lindex $line 1]
            set cpu [cpu_ns]
            set start [clock microseconds]
            set old [.t children {}]
            db eval $sql {
                .t insert {} end -id $gen:$rowid -values [list $c1 $c2 $c3 $c4 $c5]
            }
            .t delete $old
            set took [expr {[clock microseconds] - $start}]
            set cpu [expr {[cpu_ns] - $cpu}]
            unset old
            puts "$took $cpu [llength [.t children {}]]"
            update
        }
        made {
            set cpu [cpu_ns]
            set start [clock microseconds]
            .w2.m delete [.w2.m children {}]
            foreach row $made {
                .w2.m insert {} end -values $row
            }
            set took [expr {[clock microseconds] - $start}]
            set cpu [expr {[cpu_ns] - $cpu}]
            puts "$took $cpu [llength [.w2.m children {}]]"
            update
        }
        dump {
            set out [open [lindex $line 1] w]
            fconfigure $out -encoding utf-8
            set all {}
            foreach item [.t children {}] {lappend all [list $item [.t item $item -values]]}
            puts -nonewline $out $all
            close $out
            puts ok
        }
        exit {
            db close
            exit 0
        }
    }
}
exit 0
