#!/usr/bin/env bash
# Takes the window's pictures for README.md and docs/: the program under Xvfb with oak selected
# on 20 April (so that today's mark stands in the same place whenever they are taken), the
# window alone; with "dark", under KDE's Breeze Dark colour scheme, as a KDE desktop hands it
# to Qt; with "menu", the plant list's context menu open on oak.
#   tools/screenshot.sh [PROGRAM] [OUTPUT] [dark|menu]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/window/pollen-calendar}
output=${2:-$root/docs/screenshot.png}
scheme=${3:-light}
source "$root/tests/e2e/x11_lib.sh"

unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
environment=()
if [[ $scheme == dark ]]; then
  mkdir -p "$e2e_tmp/config"
  cp "$root/tests/data/breeze-dark.kdeglobals" "$e2e_tmp/config/kdeglobals"
  environment=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$e2e_tmp/config")
fi

start_xvfb
start_program_at '2026-04-20 12:00:00' 60 "${environment[@]}" "$program"
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
read -r x y w h < <(window_geometry "$win")
# Амброзия, then two steps down to Дъб; the pointer moves away so that no tooltip shows.
xdotool mousemove $(( x + 56 )) $(( y + 130 )) click 1
xdotool key Down Down mousemove 0 0
sleep 0.5
if [[ $scheme == menu ]]; then
  # The plant list's context menu, opened by the Menu key on oak; the picture takes in the
  # menu, which may stand beyond the window's right edge.
  xdotool key Menu
  sleep 1
  w=$(( w + 120 ))
fi
screenshot "$e2e_tmp/screen.png"
convert "$e2e_tmp/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -strip "$output"
echo "$output: ${w}x${h}"
