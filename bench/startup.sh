#!/bin/sh
# Start-up time of the program, from exec to its main window being mapped,
# against a bare `wish` mapping an empty window, as a ratio in one run.
# Run by hand from the project root after a build:
#   xvfb-run -a sh bench/startup.sh [runs]
# Needs xdotool (apt-get install xdotool).  Goal: ratio at most 1.5.
set -e
RUNS=${1:-15}
BRISA=${BRISA:-./build/brisa}
# xdotool matches the window name as Latin-1, so the Japanese part is left out.
TITLE="Brisa"

# Milliseconds from start to a visible window with the given title.
time_until_mapped() {
  title=$1; shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --name "$title\$" >/dev/null
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

script=$(mktemp /tmp/bench-wish-XXXXXX.tcl)
echo 'wm title . benchwish; wm geometry . 1280x730+100+85' > "$script"
trap 'rm -f "$script"' EXIT

b=""; w=""
i=0
while [ $i -lt "$RUNS" ]; do
  b="$b $(time_until_mapped "$TITLE" "$BRISA")"
  w="$w $(time_until_mapped benchwish wish "$script")"
  i=$((i + 1))
done
bm=$(echo $b | tr ' ' '\n' | median)
wm=$(echo $w | tr ' ' '\n' | median)
echo "brisa median ${bm} ms, wish median ${wm} ms over $RUNS runs"
awk -v a="$bm" -v b="$wm" 'BEGIN { printf "ratio %.2f (goal <= 1.5)\n", a / b }'
