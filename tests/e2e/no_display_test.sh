#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line and exits with 1.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT

unused=99
while [[ -e /tmp/.X11-unix/X$unused || -e /tmp/.X$unused-lock ]]; do unused=$((unused + 1)); done

check() { # DESCRIPTION, then the environment changes for the run
  local what=$1 status=0; shift
  env "$@" "$program" 2>"$err" >/dev/null </dev/null || status=$?
  [[ $status -eq 1 ]] || fail "$what: exit status $status, expected 1 ($(cat "$err"))"
  [[ $(wc -l <"$err") -eq 1 ]] || fail "$what: expected one line on standard error, got: $(cat "$err")"
  grep -q '^pollen-calendar: cannot open a display' "$err" || fail "$what: unclear message: $(cat "$err")"
  echo "ok: $what: $(cat "$err")"
}

check "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check "a display nobody serves" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$unused"
check "xcb asked for, no display" -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
