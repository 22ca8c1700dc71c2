#!/usr/bin/env bash
# A plant's seasons saved for the user's own calendar, the real program under Xvfb: the plant
# list's context menu, by a right click and by the Menu key, opens the save dialog on the
# plant's file in the user's documents; the file is written where the dialog was told, as the
# core writes it, a name typed without an extension given ".ics"; a cancelled dialog writes
# nothing. Nothing else is written but what the manual page says Qt's file dialog writes: its
# settings in QtProject.conf, key by key.
#   calendar_file_e2e.sh PROGRAM CALENDAR_FILE_TOOL
set -euo pipefail
program=$1 calendar_file=$2
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

# A home of the test's own, its documents folder named as a desktop names it.
export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config"
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME" "$e2e_tmp/elsewhere"
printf 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
# Qt's own dialog, the same on every machine: no desktop's theme is asked for one of its own.
export QT_QPA_PLATFORMTHEME=

# Every file in the home and the other folder but the one the test wrote itself.
files() { find "$HOME" "$e2e_tmp/elsewhere" -type f ! -path "$XDG_CONFIG_HOME/user-dirs.dirs" | sort; }
# Qt's file dialog keeps its settings where every Qt program keeps them, in the [FileDialog]
# group of QtProject.conf: the folders it was in and its layout, and no other key.
qt_settings="$XDG_CONFIG_HOME/QtProject.conf"
check_qt_settings() { # WHAT
  local unexpected
  [[ -f $qt_settings ]] || fail "$1: Qt's file dialog wrote no $qt_settings"
  unexpected=$(grep -vxE '\[FileDialog\]|(history|lastVisited|qtVersion|shortcuts|sidebarWidth|treeViewHeader|viewMode)=.*' "$qt_settings" || true)
  [[ -z $unexpected ]] || fail "$1: $qt_settings holds more than the file dialog's settings: $unexpected"
  grep -qx "lastVisited=file://$HOME/Documents" "$qt_settings" ||
    fail "$1: the file dialog's last folder is not the documents folder: $(grep lastVisited "$qt_settings")"
}

# The program's visible windows besides its main one: a menu or a dialog.
# Waits for FILE to be written whole, and holds it against the core's file for its plant and stamp.
check_saved() { # FILE ROW WHAT
  local end=$(( SECONDS + 20 )) stamp
  until [[ -s $1 ]] && tail -c 15 "$1" | grep -q $'END:VCALENDAR\r'; do
    (( SECONDS < end )) || fail "$3: nothing written to $1: $(files)"
    sleep 0.1
  done
  stamp=$(grep -m1 -ao 'DTSTAMP:[0-9T]*Z' "$1" | cut -d: -f2) || fail "$3: no DTSTAMP in $1"
  "$calendar_file" "$2" "$stamp" >"$e2e_tmp/expected.ics" || fail "the calendar_file tool failed"
  cmp -s "$1" "$e2e_tmp/expected.ics" || fail "$3: $1 is not the core's file for plant $2: $(diff <(tr -d '\r' <"$1") <(tr -d '\r' <"$e2e_tmp/expected.ics") | head -5)"
  # Stamped in UTC when it was written: after the dialog was told to save, before now.
  local now; now=$(date -u +%s)
  local at; at=$(date -u -d "${stamp:0:8} ${stamp:9:2}:${stamp:11:2}:${stamp:13:2}" +%s)
  (( at >= asked && at <= now )) ||
    fail "$3: the file's stamp $stamp is not the time it was written, $(date -u -d "@$asked" +%Y%m%dT%H%M%SZ) or later"
}
# Enter in the save dialog, the time noted first.
save_key() { asked=$(date -u +%s); xdotool key Return; }

start_program_at "" 150 "$program"
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
read -r wx wy ww wh < <(window_geometry "$win")
sleep 1
[[ -z $(files) ]] || fail "the program wrote files without being asked: $(files)"
echo "ok: nothing written before a save, not even Qt's settings"

# A right click on the first plant selects it and offers its file.
xdotool mousemove "$(first_plant_x 40)" "$(first_plant_y)" click 3
menu=$(e2e_wait_others "menu after a right click on a plant")
check_strip 0 "the plant under a right click"
xdotool key Down Return
dialog=$(e2e_wait_others "save dialog from the menu's item")
# The dialog offers the plant's file in the documents folder: Enter saves it there.
sleep 1
save_key
e2e_wait_others_count 0 "the save dialog did not close"
check_saved "$HOME/Documents/ambrozia.ics" 0 "a right click, the dialog's suggestion taken"
echo "ok: a right click on the first plant saved $(wc -c <"$HOME/Documents/ambrozia.ics") bytes to the suggested ~/Documents/ambrozia.ics"
check_qt_settings "after the first save"
[[ $(files) == "$(printf '%s\n' "$qt_settings" "$HOME/Documents/ambrozia.ics" | sort)" ]] ||
  fail "the first save wrote other files besides: $(files)"
echo "ok: besides the calendar, only Qt's file dialog settings: $(grep -o '^[a-zA-Z]*=' "$qt_settings" | tr -d = | paste -sd ' ')"

# The Menu key offers the selected plant; the dialog saves where it is told.
xdotool key Down Down
check_strip 2 "oak, chosen by keys"
xdotool key Menu
menu=$(e2e_wait_others "menu after the Menu key")
xdotool key Down Return
dialog=$(e2e_wait_others "save dialog after the Menu key")
sleep 1
# (Typed in Latin letters: xdotool types a Cyrillic letter by remapping a key for it, which on
# a busy machine loses letters.)
target="$e2e_tmp/elsewhere/oak for my calendar.ics"
xdotool key ctrl+a
xdotool type --delay 20 "$target"
save_key
e2e_wait_others_count 0 "the save dialog did not close"
check_saved "$target" 2 "the Menu key, a path typed"
echo "ok: the Menu key on oak saved the file where the dialog was told: $target"

# A name typed without an extension is given ".ics".
xdotool key Menu
menu=$(e2e_wait_others "menu after the Menu key, a second time")
xdotool key Down Return
dialog=$(e2e_wait_others "save dialog for a name without an extension")
sleep 1
xdotool key ctrl+a
xdotool type --delay 20 "$e2e_tmp/elsewhere/my oak"
xdotool key Return
e2e_wait_others_count 0 "the save dialog for a name without an extension did not close"
check_saved "$e2e_tmp/elsewhere/my oak.ics" 2 "a name typed without an extension"
[[ ! -e "$e2e_tmp/elsewhere/my oak" ]] || fail "a file named 'my oak', without its extension, was written"
echo "ok: 'my oak' typed, the file was saved as 'my oak.ics'"

# A cancelled dialog writes nothing. (Shift+F10 opens the menu as the Menu key does.)
before=$(files)
xdotool key shift+F10
menu=$(e2e_wait_others "menu after Shift+F10")
xdotool key Down Return
dialog=$(e2e_wait_others "save dialog, a third time")
sleep 1
xdotool key Escape
e2e_wait_others_count 0 "the cancelled save dialog did not close"
sleep 0.5
[[ $(files) == "$before" ]] || fail "a cancelled dialog wrote: $(diff <(echo "$before") <(files))"
read -r _ _ ww2 wh2 < <(window_geometry "$win")
[[ "${ww2}x$wh2" == "${ww}x$wh" ]] || fail "the window changed its size: ${ww}x$wh, then ${ww2}x$wh2"
echo "ok: a cancelled dialog wrote nothing; the window kept its ${ww} × ${wh}"
e2e_close_program "$app" "$win"
# Once the program has ended, what it wrote is the user's three files and Qt's settings.
expected=$(printf '%s\n' "$qt_settings" "$HOME/Documents/ambrozia.ics" "$target" "$e2e_tmp/elsewhere/my oak.ics" | sort)
[[ $(files) == "$expected" ]] || fail "the program wrote other files than the user's and Qt's settings: $(diff <(echo "$expected") <(files))"
check_qt_settings "after the program ended"
echo "ok: the program wrote the three calendars saved and Qt's file dialog settings, nothing else"
