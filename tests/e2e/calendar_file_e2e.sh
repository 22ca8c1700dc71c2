#!/usr/bin/env bash
# A plant's seasons saved for the user's own calendar, the real program under Xvfb: the plant
# list's context menu, by a right click and by the Menu key, opens the save dialog on the
# plant's file in the user's documents; the file is written where the dialog was told, as the
# core writes it; a cancelled dialog writes nothing, nor does anything else.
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

files() { find "$HOME" "$e2e_tmp/elsewhere" -type f ! -path "$XDG_CONFIG_HOME/*" | sort; }

# The program's visible windows besides its main one: a menu or a dialog.
others() { xdotool search --onlyvisible --classname pollen-calendar 2>/dev/null | grep -vx "$win" || true; }
wait_other() { # WHAT
  local end=$(( SECONDS + 20 )) id
  until id=$(others | head -n1) && [[ -n $id ]]; do
    (( SECONDS < end )) || fail "no $1 appeared"
    sleep 0.1
  done
  echo "$id"
}
wait_others_gone() { # WHAT
  local end=$(( SECONDS + 20 ))
  until [[ -z $(others) ]]; do
    (( SECONDS < end )) || fail "the $1 did not close"
    sleep 0.1
  done
}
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

# A right click on the first plant selects it and offers its file.
xdotool mousemove "$(first_plant_x 40)" "$(first_plant_y)" click 3
menu=$(wait_other "menu after a right click on a plant")
check_strip 0 "the plant under a right click"
xdotool key Down Return
dialog=$(wait_other "save dialog from the menu's item")
# The dialog offers the plant's file in the documents folder: Enter saves it there.
sleep 1
save_key
wait_others_gone "save dialog"
check_saved "$HOME/Documents/ambrozia.ics" 0 "a right click, the dialog's suggestion taken"
echo "ok: a right click on the first plant saved $(wc -c <"$HOME/Documents/ambrozia.ics") bytes to the suggested ~/Documents/ambrozia.ics"

# The Menu key offers the selected plant; the dialog saves where it is told.
xdotool key Down Down
check_strip 2 "oak, chosen by keys"
xdotool key Menu
menu=$(wait_other "menu after the Menu key")
xdotool key Down Return
dialog=$(wait_other "save dialog after the Menu key")
sleep 1
# (Typed in Latin letters: xdotool types a Cyrillic letter by remapping a key for it, which on
# a busy machine loses letters.)
target="$e2e_tmp/elsewhere/oak for my calendar.ics"
xdotool key ctrl+a
xdotool type --delay 20 "$target"
save_key
wait_others_gone "save dialog"
check_saved "$target" 2 "the Menu key, a path typed"
echo "ok: the Menu key on oak saved the file where the dialog was told: $target"

# A cancelled dialog writes nothing. (Shift+F10 opens the menu as the Menu key does.)
before=$(files)
xdotool key shift+F10
menu=$(wait_other "menu after Shift+F10")
xdotool key Down Return
dialog=$(wait_other "save dialog, a third time")
sleep 1
xdotool key Escape
wait_others_gone "cancelled save dialog"
sleep 0.5
[[ $(files) == "$before" ]] || fail "a cancelled dialog wrote: $(diff <(echo "$before") <(files))"
read -r _ _ ww2 wh2 < <(window_geometry "$win")
[[ "${ww2}x$wh2" == "${ww}x$wh" ]] || fail "the window changed its size: ${ww}x$wh, then ${ww2}x$wh2"
echo "ok: a cancelled dialog wrote nothing; the window kept its ${ww} × ${wh}"
e2e_close_program "$app" "$win"
