#!/usr/bin/env bash
# The real program under the colour schemes people run, each the way a desktop hands it to
# Qt: KDE's Breeze Dark through kdeglobals, qt6ct's "darker" scheme, a high-contrast qt6ct
# scheme, and the Adwaita-Dark style. For each, read from a screenshot: every caption and cell
# border reads at 4.5:1 or better and the calendar's colours are its own. Then the program
# closes on Ctrl+Q and Ctrl+W, and a screen smaller than the window keeps its title bar in reach.
#   colour_schemes_e2e.sh PROGRAM CAPTION_CONTRAST
set -euo pipefail
program=$1 contrast=$2
source "$(dirname "$0")/x11_lib.sh"

config="$e2e_tmp/config"
mkdir -p "$config/qt6ct"
# KDE's Breeze Dark, as KDE writes it for Qt to read.
cp "$(dirname "$0")/../data/breeze-dark.kdeglobals" "$config/kdeglobals"
# qt6ct's colour files list the palette's roles in QPalette's order, from WindowText on.
high_contrast="#ffffff00, #ff000000, #ff404040, #ff202020, #ff000000, #ff202020, #ffffff00, #ffffffff, #ffffff00, #ff000000, #ff000000, #ff000000, #ff00ffff, #ff000000, #ff00ffff, #ffff00ff, #ff000000, #ff000000, #ffffff00, #ffffff00, #80ffff00"
printf '[ColorScheme]\nactive_colors=%s\ninactive_colors=%s\ndisabled_colors=%s\n' \
  "$high_contrast" "$high_contrast" "$high_contrast" >"$config/qt6ct/high-contrast.conf"
qt6ct_config() { # COLOUR_FILE
  printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\nstandard_dialogs=default\n' "$1" \
    >"$config/qt6ct/qt6ct.conf"
}

start_xvfb
# Every run gets a clean environment of its own: no theme unless the case names one.
# BASE is the colour the scheme gives lists: seen in the plant list, it shows that the scheme
# reached the program, and that the list keeps the desktop's colours.
run() { # DESCRIPTION BASE CLOSE_KEY ENV... -- ARGS...
  local what=$1 base=$2 key=$3 envs=() args=() win
  shift 3
  while [[ $# -gt 0 && $1 != -- ]]; do envs+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  args=("$@")
  env -u QT_QPA_PLATFORMTHEME -u XDG_CURRENT_DESKTOP -u KDE_SESSION_VERSION -u QT_STYLE_OVERRIDE \
    XDG_CONFIG_HOME="$config" "${envs[@]}" timeout -k 5 60 "$program" "${args[@]}" >"$e2e_tmp/out.log" 2>&1 &
  local app=$!
  e2e_pids+=("$app")
  win=$(wait_window) || fail "$what: no window: $(cat "$e2e_tmp/out.log")"
  read -r wx wy _ _ < <(window_geometry "$win")
  local report attempt
  for attempt in $(seq 10); do
    sleep 0.3
    screenshot "$e2e_tmp/shot.png"
    report=$("$contrast" "$e2e_tmp/shot.png" "$wx" "$wy") && break
  done || fail "$what: $report"
  local list_base
  list_base=$(pixel "$e2e_tmp/shot.png" "$(first_plant_x 120)" "$(first_plant_y)")
  [[ $list_base == "$base" ]] || fail "$what: the plant list shows $list_base, the scheme's lists are $base"
  echo "ok: $what: $(tr '\n' ';' <<<"$report")"
  # No window manager runs here to give the window the focus; the test gives it.
  xdotool windowfocus --sync "$win"
  xdotool key "$key"
  wait_for_exit "$app" 5 "$what: $key did not close the window"
  [[ $exit_status -eq 0 ]] || fail "$what: ended with status $exit_status after $key"
}

run "Qt's own palette" "#FFFFFF" ctrl+q
run "KDE, Breeze Dark" "#1B1E20" ctrl+w XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
qt6ct_config "${POLLEN_QT6CT_DARKER:?the path of the darker.conf of qt6ct, which CMake passes}"
run "qt6ct, darker" "#3D3D3D" ctrl+q QT_QPA_PLATFORMTHEME=qt6ct
qt6ct_config "$config/qt6ct/high-contrast.conf"
run "qt6ct, high contrast" "#000000" ctrl+w QT_QPA_PLATFORMTHEME=qt6ct
run "Adwaita-Dark style" "#303030" ctrl+q -- -style Adwaita-Dark

# A screen smaller than the window: the window's top-left corner stays on it.
SCREEN_SIZE=400x300x24 start_xvfb
timeout -k 5 60 "$program" >"$e2e_tmp/small.log" 2>&1 &
e2e_pids+=($!)
win=$(wait_window) || fail "no window on the small screen: $(cat "$e2e_tmp/small.log")"
read -r wx wy _ _ < <(window_geometry "$win")
(( wx >= 0 && wy >= 0 )) || fail "on a 400 x 300 screen the window stands at $wx,$wy"
echo "ok: on a 400 x 300 screen the window stands at $wx,$wy"
