#!/usr/bin/env bash
# A plant's calendar saved onto a full disk, the real program under Xvfb: the file it was to
# replace is kept byte for byte, a new file is not made at all, no temporary file is left, and
# a warning says in words which file could not be written and why; once there is room again,
# the same save writes the file whole. The save dialog, and the warning, are read as a screen
# reader reads them: the dialog names the plant in quotes and offers iCalendar files. The full
# disk is a small tmpfs of the test's own, in a mount namespace of its own (and a user
# namespace for a user other than root), which ends with the test. Where no such namespace can
# be made (a kernel or container that forbids them), the test is skipped, saying why, with
# status 77 (CTest's SKIP_RETURN_CODE); every later fault fails it.
#   calendar_file_full_disk_e2e.sh PROGRAM CALENDAR_FILE_TOOL
set -euo pipefail
program=$1 calendar_file=$2
here=$(dirname "$0")

if [[ -z ${POLLEN_E2E_OWN_MOUNTS:-} ]]; then
  # Root needs no user namespace for a mount namespace of its own, and in a chroot (a fresh
  # root's run) the kernel refuses to make one; anyone else needs it.
  namespaces=(--mount)
  [[ $(id -u) -eq 0 ]] || namespaces=(--user --map-root-user --mount)
  probe=$(mktemp -d)
  why=$(unshare "${namespaces[@]}" sh -c 'mount -t tmpfs -o size=64k pollen-probe "$1"' sh "$probe" 2>&1) ||
    { rmdir "$probe"; echo "SKIP: no mount namespace with a tmpfs of the test's own can be made here (as $(id -un)): ${why:-unshare failed}" >&2; exit 77; }
  rmdir "$probe"
  exec env POLLEN_E2E_OWN_MOUNTS=1 unshare "${namespaces[@]}" bash "$0" "$@"
fi

e2e_session_bus=yes # the warning is read as a screen reader reads it
source "$here/x11_lib.sh"
full="$e2e_tmp/full"
mkdir "$full"
# The tmpfs goes before the test's folder does (it goes with the namespace in any case).
full_disk_cleanup() { local status=$?; umount "$full" 2>/dev/null || true; (exit "$status"); e2e_cleanup; }
trap full_disk_cleanup EXIT
mount -t tmpfs -o size=64k,mode=0755 pollen-full "$full" || fail "no tmpfs at $full inside the test's own namespace"

start_xvfb
start_atspi_bus
export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config"
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME"
printf 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
export QT_QPA_PLATFORMTHEME=

# The calendar the user saved for oak some time ago, and then a disk filled to its last block.
"$calendar_file" 2 20260101T080000Z >"$full/a.ics" || fail "the calendar_file tool failed"
cp "$full/a.ics" "$e2e_tmp/a.ics.before"
dd if=/dev/zero of="$full/filler" bs=4096 2>/dev/null || true
(( $(stat -f -c %a "$full") == 0 )) || fail "the tmpfs is not full: $(stat -f -c '%a of %b blocks free' "$full")"
! printf x 2>/dev/null >>"$full/a.ics.probe" || fail "a byte could still be written to the full tmpfs"
rm -f "$full/a.ics.probe"
listing() { ls -A "$full" | tr '\n' ' '; }
full_listing=$(listing)

tree() { "${POLLEN_PYTHON:?a python3 with pyatspi, which CMake passes}" "$here/accessible_tree.py" pollen-calendar; }
# Opens the first plant's save dialog from its menu and gives it PATH.
save_as() { # PATH
  local end
  xdotool mousemove "$(first_plant_x 40)" "$(first_plant_y)" click 3
  e2e_wait_others "menu on the first plant" >/dev/null
  xdotool key Down Return
  e2e_wait_others "save dialog" >/dev/null
  # The dialog names the plant in quotes, and offers iCalendar files.
  end=$(( SECONDS + 20 ))
  until tree >"$e2e_tmp/tree" && grep -qx $'dialog\tЗапис на календара за „Амброзия“\t' "$e2e_tmp/tree"; do
    (( SECONDS < end )) || fail "the save dialog is not titled for the first plant: $(grep -a '^dialog' "$e2e_tmp/tree")"
    sleep 0.5
  done
  grep -qx $'combo box\tФайлове iCalendar (\*.ics)\t' "$e2e_tmp/tree" ||
    fail "the save dialog does not offer iCalendar files: $(grep -a '^combo box' "$e2e_tmp/tree")"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}
# The warning that FILE was not saved: its words, read over AT-SPI, must name the file in
# quotes, as the window quotes every name, and the system's reason; Enter then closes it.
check_warning() { # FILE WHAT
  local end=$(( SECONDS + 20 )) words=""
  until words=$(tree | awk -F'\t' -v file="$1" 'index($2, file) { print $2 }') && [[ -n $words ]]; do
    (( SECONDS < end )) || fail "$2: no warning names $1; the program shows: $(tree | awk -F'\t' '$1 == "label" { print $2 }' | paste -sd '|'); the disk holds: $(cd "$full" && stat -c '%n %s bytes' -- * .[!.]* 2>/dev/null | paste -sd ',')"
    sleep 0.5
  done
  # The reason in Qt's words for the system's error, Bulgarian where Qt's translation is installed.
  local said="Календарът не можа да бъде записан в „$1“: "
  local reason=${words#"$said"}
  [[ $words == "$said"* && ( $reason == "No space left on device" || $reason == *"място"* ) ]] ||
    fail "$2: the warning does not say '$said' and that there is no room: $words"
  echo "ok: $2: the warning says: $words"
  xdotool key Return
  e2e_wait_others_count 0 "$2: the warning did not close"
}

start_program_at "" 150 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
read -r wx wy _ _ < <(window_geometry "$win")
sleep 1

# Onto the existing file, the overwrite confirmed: Tab goes from the box's default, No, to Yes.
save_as "$full/a.ics"
e2e_wait_others_count 2 "no question whether to replace a.ics"
# The question is shown before it has the keyboard (a loaded machine showed it): a second
# for the focus to move, as the save dialog gets one elsewhere.
sleep 1
xdotool key Tab space
check_warning "$full/a.ics" "an existing file on a full disk"
cmp -s "$full/a.ics" "$e2e_tmp/a.ics.before" ||
  fail "the file to be replaced did not stay as it was: $(wc -c <"$full/a.ics") bytes, $(wc -c <"$e2e_tmp/a.ics.before") before"
[[ $(listing) == "$full_listing" ]] || fail "the full disk holds other files after the failed save: $(listing), before: $full_listing"
echo "ok: a.ics kept its $(wc -c <"$full/a.ics") bytes; the disk holds what it held: $full_listing"

# A new file on the full disk is not made, not even empty.
save_as "$full/new.ics"
check_warning "$full/new.ics" "a new file on a full disk"
[[ $(listing) == "$full_listing" ]] || fail "a new file on a full disk left: $(listing), before: $full_listing"
echo "ok: no new.ics, empty or not, and no temporary file"

# With room again, the same save replaces a.ics with the plant's whole file.
rm "$full/filler"
save_as "$full/a.ics"
e2e_wait_others_count 2 "no question whether to replace a.ics, with room on the disk"
sleep 1
xdotool key Tab space
e2e_wait_others_count 0 "a dialog stayed open after a save with room on the disk"
end=$(( SECONDS + 20 ))
until tail -c 15 "$full/a.ics" | grep -q $'END:VCALENDAR\r' && ! cmp -s "$full/a.ics" "$e2e_tmp/a.ics.before"; do
  (( SECONDS < end )) || fail "a.ics was not replaced once there was room: $(wc -c <"$full/a.ics") bytes"
  sleep 0.1
done
stamp=$(grep -m1 -ao 'DTSTAMP:[0-9T]*Z' "$full/a.ics" | cut -d: -f2) || fail "no DTSTAMP in the saved a.ics"
cmp -s "$full/a.ics" <("$calendar_file" 0 "$stamp") || fail "the saved a.ics is not the first plant's file"
[[ $(listing) == "a.ics " ]] || fail "the disk holds more than a.ics after the save: $(listing)"
echo "ok: with room again, a.ics is the first plant's whole file of $(wc -c <"$full/a.ics") bytes"
e2e_close_program "$app" "$win"
