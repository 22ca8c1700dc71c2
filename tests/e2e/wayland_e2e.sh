#!/usr/bin/env bash
# The program on a Wayland desktop: sway on its headless backend, the session's variables as a
# Wayland desktop sets them (an X display beside it, as Xwayland gives one) and Qt left to
# choose its platform. The window must be a native xdg toplevel with the program's application
# id and title, floating at its fixed size; it must draw what the same program draws on X11
# (Xvfb, in this same run) pixel for pixel, at start and after each key; and the program must
# end with status 0 when the compositor closes its window.
#   wayland_e2e.sh PROGRAM APP_ID PUBLISHER_ADDRESS
set -euo pipefail
program=$1 app_id=$2 address=$3
source "$(dirname "$0")/x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"
need_layout
title="$address  Биология - алергии, полени"

# Both copies read the one wall clock, so today's mark stands under the same cell in both; at a
# new half-month both move it, and the comparison looks again. The test once ran them under
# faketime, where the program now and then hung as it ended, its main thread waiting for Qt's
# Wayland event thread and that one in libwayland's reading of events. The hang was not
# faketime's: on the real clock it came too, on a busy machine, until finishRun
# (window/application.hpp) ended the program before Qt's Wayland teardown;
# wayland_teardown_e2e.sh closes the program often enough to meet it.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

start_sway 170
# WAYLAND_DISPLAY is for grim and wtype; the X11 copy of the program is started without it.

# A virtual keyboard that stays for the whole test keeps the seat's keyboard, so that the
# window holds its keyboard throughout and no key of a later wtype arrives before it does.
timeout -k 5 170 wtype -s 170000 &
e2e_pids+=($!)

# The same program on X11, the reference for every pixel.
start_xvfb
timeout -k 5 150 env -u WAYLAND_DISPLAY XDG_SESSION_TYPE=x11 "$program" >"$e2e_tmp/x11.log" 2>&1 &
e2e_pids+=($!)
x11_win=$(wait_window) || fail "no window on X11: $(cat "$e2e_tmp/x11.log")"
read -r x11_x x11_y x11_w x11_h < <(window_geometry "$x11_win")
(( x11_w == window_width && x11_h == window_height )) || fail "the X11 window is ${x11_w}x${x11_h}"
# The input focus, which on a desktop its window manager gives the new window: the window is
# active then, as sway makes it, and draws as an active window does.
xdotool windowfocus --sync "$x11_win"

# On Wayland, as a desktop session starts it.
timeout -k 5 150 env XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway \
  "$program" >"$e2e_tmp/wayland.log" 2>&1 &
app=$!
e2e_pids+=("$app")

# The compositor's views, one a line: type, shell, app id, the content's X Y WIDTH HEIGHT on
# screen, the size the client gave its surface, and the title.
views() {
  swaymsg -t get_tree | "${POLLEN_PYTHON:-python3}" -c '
import json, sys
def views(node):
    if node.get("shell"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
for v in views(json.load(sys.stdin)):
    r, w, g = v["rect"], v["window_rect"], v["geometry"]
    print(v["type"], v["shell"], v["app_id"], r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"],
          g["width"], g["height"], v["name"], sep="\t")'
}
# Waits for a view that two looks 0.2 s apart find the same: sway may still be placing it.
view="" previous=""
for i in $(seq 200); do
  view=$(views | sed -n 1p)
  [[ -n $view && $view == "$previous" ]] && break
  previous=$view
  kill -0 "$app" 2>/dev/null || fail "the program ended before its window appeared: $(cat "$e2e_tmp/wayland.log")"
  sleep 0.2
done
[[ -n $view && $view == "$previous" ]] || fail "no settled window in sway: '$view' $(cat "$e2e_tmp/wayland.log")"
IFS=$'\t' read -r type shell view_app_id wx wy ww wh gw gh view_title <<<"$view"
echo "sway shows: $type, $shell, app id $view_app_id, ${ww}x${wh} at $wx,$wy, '$view_title'"
[[ $shell == xdg_shell ]] || fail "the window is a $shell window, not a native Wayland one"
[[ $view_app_id == "$app_id" ]] || fail "app id is '$view_app_id', expected '$app_id'"
[[ $view_title == "$title" ]] || fail "title is '$view_title'"
[[ $type == floating_con ]] || fail "the window is $type, not floating"
(( ww == window_width && wh == window_height && gw == window_width && gh == window_height )) || fail "the window is ${ww}x${wh} (surface ${gw}x${gh})"
(( $(views | wc -l) == 1 )) || fail "more than one window: $(views)"
(( $(xdotool search --onlyvisible --classname pollen-calendar | wc -l) == 1 )) ||
  fail "the Wayland copy opened a window on the X display"
echo "ok: an xdg toplevel, floating at ${window_width}x${window_height}, with its app id and title"

wayland_shot() { grim -t png "$1"; }
x11_shot() { screenshot "$1"; }
# The client area of a screenshot: SCREENSHOT X Y OUT.
client_area() { convert "$1" -crop "${window_width}x${window_height}+$2+$3" +repage -alpha off -depth 8 "$4"; }

# Where the two client areas differ, as WIDTHxHEIGHT+X+Y; empty where they do not.
difference_box() { # IMAGE IMAGE
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{print $1}' || true)
  [[ $count == 0 ]] || convert "$1" "$2" -compose difference -composite -threshold 0 -format %@ info:
}

# While the information text has the focus its caret blinks, on each screen on its own clock:
# the one difference allowed then is one column at most a line high at the text's start.
only_the_caret() { # WIDTHxHEIGHT+X+Y
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  (( w == 1 && h <= 24 && x >= information_text_left && x < information_text_left + 12 &&
     y >= information_text_top && y + h <= information_text_top + 30 ))
}

# Waits until the strip on both screens shows what ROW (-1: none) should show, then until the
# two client areas are the same, pixel for pixel (but for the caret while the text has the
# focus); up to 25 * 0.2 s each.
same_as_x11() { # ROW DESCRIPTION [caret]
  local row=$1 what=$2 caret=${3:-} attempt difference="" box=""
  local x11_full="$e2e_tmp/x11.png" wl_full="$e2e_tmp/wayland.png"
  local x11_area="$e2e_tmp/x11-area.png" wl_area="$e2e_tmp/wayland-area.png" saved_wx=$wx saved_wy=$wy
  for attempt in $(seq 25); do
    sleep 0.2
    wayland_shot "$wl_full"
    difference=$(strip_differs "$row" "$wl_full") || break
  done
  [[ -z $difference ]] || fail "$what, on Wayland: $difference (the window at $wx,$wy; sway now: $(views))"
  wx=$x11_x wy=$x11_y
  for attempt in $(seq 25); do
    x11_shot "$x11_full"
    difference=$(strip_differs "$row" "$x11_full") || break
    sleep 0.2
  done
  wx=$saved_wx wy=$saved_wy
  [[ -z $difference ]] || fail "$what, on X11: $difference"
  for attempt in $(seq 25); do
    client_area "$x11_full" "$x11_x" "$x11_y" "$x11_area"
    client_area "$wl_full" "$wx" "$wy" "$wl_area"
    box=$(difference_box "$x11_area" "$wl_area")
    if [[ -z $box ]]; then echo "ok: $what: the same on Wayland as on X11"; return 0; fi
    if [[ $caret == caret ]] && only_the_caret "$box"; then
      echo "ok: $what: the same on Wayland as on X11 but for the blinking caret ($box)"; return 0
    fi
    sleep 0.2
    x11_shot "$x11_full"
    wayland_shot "$wl_full"
  done
  fail "$what: Wayland and X11 differ within $box of the client area"
}

# The calendar's own fixed colours on Wayland: the strip, the swatches, the background.
same_as_x11 -1 "stripes at start" caret
for k in 0 1 2; do
  y=$(( wy + swatch_top[k] + 3 )); x=$(( wx + swatch_left + 70 ))
  expected=${level_colour[k + 1]}
  actual=$(pixel "$e2e_tmp/wayland.png" "$x" "$y")
  [[ $actual == "$expected" ]] || fail "swatch $k is $actual, expected $expected"
done
for spot in "2 2" "$(( window_width - 3 )) 2" "2 $(( window_height - 3 ))" \
            "$(( window_width - 3 )) $(( window_height - 3 ))" "200 $(( band_bottom - 3 ))"; do
  read -r x y <<<"$spot"
  actual=$(pixel "$e2e_tmp/wayland.png" $(( wx + x )) $(( wy + y )))
  [[ $actual == "$window_colour" ]] || fail "the background at $x,$y is $actual"
done
echo "ok: legend and background"

# The same keys on both; each one's effect compared. Tab leaves the text for the list, whose
# first key then picks as if no plant were current.
press() { # KEY...
  local key
  for key in "$@"; do
    xdotool key "$key"
    timeout -k 5 20 wtype -k "$key"
  done
}
press Tab
same_as_x11 -1 "Tab into the list"
press End
same_as_x11 9 "End to Ясен"
press Home Down
same_as_x11 1 "Home, Down to Брезови"
press Down
same_as_x11 2 "Down to Дъб"
press Up Up
same_as_x11 0 "Up, Up to Амброзия"
press End Up
same_as_x11 8 "End, Up to Щир, лобода"

# The compositor closes the window, as its close binding would.
swaymsg "[app_id=\"$app_id\"] kill" >/dev/null
# Up to 30 s: the sanitized build checks for leaks as it ends, slowly on a busy machine.
wait_for_exit "$app" 30 "the program did not end when sway closed its window (the program said: $(cat "$e2e_tmp/wayland.log"))"
[[ $exit_status -eq 0 ]] || fail "the program ended with status $exit_status: $(cat "$e2e_tmp/wayland.log")"
echo "ok: closed by the compositor, exit status 0"
