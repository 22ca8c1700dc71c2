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
win=$(wait_window pollen-calendar 90) || fail "no window under valgrind within 90 s: $(tail -5 "$log")"
# Selections, so that the painting runs under memcheck too; each is seen on screen before the
# next, however slowly the program runs under valgrind.
read -r wx wy _ _ < <(window_geometry "$win")
check_strip -1 "stripes at start, under valgrind" 60
xdotool mousemove "$(first_plant_x 40)" "$(first_plant_y)" click 1
check_strip 0 "click on Амброзия, under valgrind" 60
xdotool key Down Down End
check_strip 9 "Down, Down, End to Ясен, under valgrind" 60
"$probe" close "$win"
wait_for_exit "$vg" 30 "the program under valgrind did not end after its window was closed"
[[ $exit_status -eq 0 ]] || fail "the program under valgrind ended with status $exit_status: $(tail -5 "$log")"

report=$("${POLLEN_PYTHON:?the python3 CMake found}" "$(dirname "$0")/memcheck_own.py" "$xml" "$program")
read -r _ total _ own <<<"$(head -n1 <<<"$report")"
echo "memcheck: $total errors in all, $own in the program's own code"
[[ $own -eq 0 ]] || { echo "$report"; fail "memcheck errors in the program's own code"; }
