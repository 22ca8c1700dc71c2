#!/usr/bin/env bash
# The built program in Xvfb, used as a person would: a click on a plant, the arrow keys,
# Home and End, a look at the cells on screen, and the close button's request to close.
#   window_e2e.sh PROGRAM X11_PROBE [SCALE]
# With SCALE 2 the program runs under QT_SCALE_FACTOR=2 and everything is checked at twice its
# place.
set -euo pipefail
program=$1 probe=$2 scale=${3:-1}
source "$(dirname "$0")/x11_lib.sh"
export QT_SCALE_FACTOR=$scale

need_layout
start_xvfb
start_program_at "" 120 "$program"
win=$(wait_window) || fail "no window appeared: $(cat "$e2e_tmp/out.log")"
echo "window $win on $DISPLAY"

read -r wx wy ww wh < <(window_geometry "$win")
(( ww == window_width * scale && wh == window_height * scale )) || fail "window is ${ww}x${wh} at scale $scale"
# Centred on the 1024 x 768 screen, to the (logical) pixel.
(( wx * 2 + ww >= 1024 - 2 * scale && wx * 2 + ww <= 1024 + 2 * scale &&
   wy * 2 + wh >= 768 - 2 * scale && wy * 2 + wh <= 768 + 2 * scale )) ||
  fail "window at $wx,$wy is not centred"
title=$("$probe" title "$win")
[[ "$title" == "${POLLEN_PUBLISHER_ADDRESS:?the address this build shows}  Биология - алергии, полени" ]] || fail "title is '$title'"

# Qt may set the icon just after the window maps, as a desktop's task bar sees it change.
icon=""
for i in $(seq 50); do
  icon=$(xprop -id "$win" _NET_WM_ICON 2>/dev/null || true)
  grep -q 'Icon (32 x 32)' <<<"$icon" && break
  sleep 0.1
done
grep -q 'Icon (32 x 32)' <<<"$icon" || fail "the window shows no 32 x 32 icon: $(head -c 200 <<<"$icon")"
# The desktop entry's StartupWMClass, by which docks match the window to its entry and icon.
xprop -id "$win" WM_CLASS | grep -q '"pollen-calendar", "pollen-calendar"' || fail "WM_CLASS: $(xprop -id "$win" WM_CLASS)"

hints=$("$probe" hints "$win")
grep -qx "min ${ww}x${wh}" <<<"$hints" || fail "minimum size hint: $hints"
grep -qx "max ${ww}x${wh}" <<<"$hints" || fail "maximum size hint: $hints"
read -r functions decorations < <(awk '/^motif/{print $3, $5}' <<<"$hints")
(( (functions & 0x18) == 0 )) || fail "the window offers minimise or maximise ($hints)"
(( (decorations & 0x60) == 0 )) || fail "the window shows minimise or maximise buttons ($hints)"
(( (functions & 0x20) != 0 )) || fail "the window cannot be closed ($hints)"

check_strip -1 "stripes at start"
# The legend's swatches are coloured before the window is first seen.
for k in 0 1 2; do
  y=$(( wy + (swatch_top[k] + 3) * scale )); x=$(( wx + (swatch_left + 70) * scale ))
  expected=${level_colour[k + 1]}
  actual=$(pixel "$e2e_tmp/shot.png" "$x" "$y")
  [[ "$actual" == "$expected" ]] || fail "swatch $k is $actual, expected $expected"
done
echo "ok: legend"

# Tab from the text into the list selects nothing; the first key then picks as if no plant
# were current: End, the last.
xdotool key Tab
check_strip -1 "Tab into the list"
xdotool key End
check_strip 9 "End to Ясен, the first key in the list"
xdotool key Home Down
check_strip 1 "Home, Down to Брезови"

# A click on the first plant, then the keyboard.
xdotool mousemove "$(first_plant_x 40)" "$(first_plant_y)" click 1
check_strip 0 "click on Амброзия"
xdotool key Down
check_strip 1 "Down to Брезови"
xdotool key Down
check_strip 2 "Down to Дъб"
xdotool key End
check_strip 9 "End to Ясен"
xdotool key Up
check_strip 8 "Up to Щир, лобода"
xdotool key Home
check_strip 0 "Home to Амброзия"
# A click on a cell and on the text leaves the strip as it is.
xdotool mousemove "$(cell_middle_x 4)" "$(cell_middle_y)" click 1
xdotool mousemove $(( wx + (information_text_left + information_text_width / 2) * scale )) \
  $(( wy + (information_text_top + information_text_height / 2) * scale )) click 1
check_strip 0 "clicks on a cell and on the text"

# The close button's request, as the window manager sends it.
"$probe" close "$win"
wait_for_exit "$app" 10 "the program did not end when its window was closed"
[[ $exit_status -eq 0 ]] || fail "the program ended with status $exit_status"
echo "ok: closed, exit status 0"
