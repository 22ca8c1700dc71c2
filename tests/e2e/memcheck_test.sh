#!/usr/bin/env bash
# valgrind's memcheck over a start and a close of the real program in Xvfb: no invalid read
# or write and no use of an uninitialised value may come from the program's own code.
#   memcheck_test.sh PROGRAM X11_PROBE
set -euo pipefail
program=$1 probe=$2
source "$(dirname "$0")/x11_lib.sh"

start_xvfb
log="$e2e_tmp/memcheck.log" xml="$e2e_tmp/memcheck.xml"
valgrind --tool=memcheck --child-silent-after-fork=yes --error-limit=no --num-callers=40 --leak-check=no --xml=yes --xml-file="$xml" \
  "$program" >"$log" 2>&1 &
vg=$!
e2e_pids+=("$vg")
win=$(wait_window) || { sleep 30; win=$(wait_window) || fail "no window under valgrind"; }
# A selection, so that the painting runs under memcheck too.
read -r wx wy _ _ < <(window_geometry "$win")
xdotool mousemove $(( wx + 56 )) $(( wy + 130 )) click 1
xdotool key Down Down End
sleep 2
"$probe" close "$win"
status=0; wait "$vg" || status=$?
[[ $status -eq 0 ]] || fail "the program under valgrind ended with status $status: $(tail -5 "$log")"

report=$(/usr/bin/python3 "$(dirname "$0")/memcheck_own.py" "$xml" "$program")
read -r _ total _ own <<<"$(head -n1 <<<"$report")"
echo "memcheck: $total errors in all, $own in the program's own code"
[[ $own -eq 0 ]] || { echo "$report"; fail "memcheck errors in the program's own code"; }
