#!/usr/bin/env bash
# Takes the README's screenshot: the program under Xvfb with oak selected, the window alone.
#   tools/screenshot.sh [PROGRAM] [OUTPUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/window/pollen-calendar}
output=${2:-$root/docs/screenshot.png}
source "$root/tests/e2e/x11_lib.sh"

start_xvfb
"$program" >/dev/null 2>&1 &
e2e_pids+=($!)
win=$(wait_window) || fail "no window"
read -r x y w h < <(window_geometry "$win")
# Амброзия, then two steps down to Дъб; the pointer moves away so that no tooltip shows.
xdotool mousemove $(( x + 56 )) $(( y + 130 )) click 1
xdotool key Down Down mousemove 0 0
sleep 0.5
screenshot "$e2e_tmp/screen.png"
convert "$e2e_tmp/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -strip "$output"
echo "$output: ${w}x${h}"
