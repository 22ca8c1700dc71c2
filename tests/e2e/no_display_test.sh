#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line and exits with 1,
# even when Qt is told to make every warning fatal.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# A display nobody serves: not one without a socket file, which an X server in another mount
# namespace may still answer on its abstract socket, but one that a connection proves dead.
unused=""
for n in $(seq 99 199); do
  if ! timeout -k 2 5 xdpyinfo -display ":$n" >/dev/null 2>&1; then unused=$n; break; fi
done
[[ -n $unused ]] || fail "every display from :99 to :199 answers"

check() { # DESCRIPTION, then the environment changes for the run
  local what=$1 status=0; shift
  env "$@" timeout -k 5 30 "$program" 2>"$err" >/dev/null </dev/null || status=$?
  [[ $status -eq 1 ]] || fail "$what: exit status $status, expected 1 ($(cat "$err"))"
  [[ $(wc -l <"$err") -eq 1 ]] || fail "$what: expected one line on standard error, got: $(cat "$err")"
  grep -q '^pollen-calendar: cannot open a display' "$err" || fail "$what: unclear message: $(cat "$err")"
  echo "ok: $what: $(cat "$err")"
}

check "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check "a display nobody serves (:$unused)" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$unused"
check "xcb asked for, no display" -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
check "no DISPLAY, warnings fatal" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_FATAL_WARNINGS=1
check "a display nobody serves, warnings fatal" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$unused" QT_FATAL_WARNINGS=1
