#!/usr/bin/env bash
# Today's mark on screen, the real program under Xvfb: under the cell that the machine's date
# gives, then under faketime at fixed dates, and across a midnight into the next half-month.
#   today_e2e.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

# The half-month of a date given as "MONTH DAY", 0 to 23.
period_of() { echo $(( ($1 - 1) * 2 + ($2 > 15 ? 1 : 0) )); }

# Where the mark stands on screen: the middle of what is not the window's colour in the band
# between the strip and the list, read along one line through the mark's widest part.
marker_x() { # SCREENSHOT
  local band_top band_bottom y
  band_top=$(( wy + $(px 1335) )) band_bottom=$(( wy + $(px 1800) - 1 ))
  for y in $(seq "$band_top" "$band_bottom"); do
    pixel_row "$1" "$(identify -format %w "$1")" "$y" |
      awk -v left="$wx" -v right=$(( wx + 461 )) '$1 >= left && $1 < right && $2 != "#C0C0FF" { print $1 }'
  done | sort -n | awk 'NR == 1 { first = $1 } { last = $1 } END { if (NR) print int((first + last + 1) / 2), NR }'
}

# Starts the program after the given command words (such as faketime).
# faketime names its shared memory by its own process id and will not start where a file of
# that name is left from another faketime that was killed (/dev/shm holds them until the
# machine restarts): a start that meets one is made again, as a new process with another id.
start() { # COMMAND...
  local attempt
  for attempt in 1 2 3; do
    "$@" timeout -k 5 60 "$program" >"$e2e_tmp/out.log" 2>&1 &
    app=$!
    e2e_pids+=("$app")
    if win=$(wait_window); then
      read -r wx wy _ _ < <(window_geometry "$win")
      return 0
    fi
    grep -q 'sem_open: File exists' "$e2e_tmp/out.log" || break
    echo "note: faketime met shared memory left by another; starting again"
  done
  fail "no window: $(cat "$e2e_tmp/out.log")"
}
# Ends the program from the bottom of its tree up, so that faketime sees its command end and
# tidies its files in /dev/shm, and waits until its window has gone, so that the next start
# finds and sees only its own.
stop() {
  local i
  e2e_end_tree "$app" and
  wait "$app" 2>/dev/null || true
  for i in $(seq 100); do
    [[ -z $(xdotool search --onlyvisible --classname pollen-calendar 2>/dev/null) ]] && return 0
    sleep 0.1
  done
  fail "the window is still there 10 s after the program was stopped"
}

# Waits until the mark stands under PERIOD's cell, looking TRIES times 0.2 s.
expect_marker() { # DESCRIPTION PERIOD TRIES
  local what=$1 period=$2 tries=$3 found expected attempt pixels
  expected=$(( wx + ($(px $(( 300 + 250 * period ))) + $(px $(( 550 + 250 * period )))) / 2 ))
  for attempt in $(seq "$tries"); do
    sleep 0.2
    screenshot "$e2e_tmp/shot.png"
    read -r found pixels < <(marker_x "$e2e_tmp/shot.png" || true) || true
    [[ -n ${found:-} ]] && (( found >= expected - 1 && found <= expected + 1 )) && break
  done
  [[ -n ${found:-} ]] || fail "$what: no mark in the band under the strip"
  (( found >= expected - 1 && found <= expected + 1 )) || fail "$what: the mark is at x=$found, cell $period's middle at x=$expected"
  (( pixels >= 20 && pixels <= 60 )) || fail "$what: $pixels pixels in the band, a 9 x 7 mark has about 35"
  echo "ok: $what: the mark stands under cell $period (x=$found, $pixels pixels)"
}

read -r month day < <(date '+%-m %-d')
start
expect_marker "today, $(date +%F)" "$(period_of "$month" "$day")" 25
stop
# faketime moves the program's clock alone; the monotonic clock, which timers use, stays real.
export FAKETIME_DONT_FAKE_MONOTONIC=1
for moment in '2026-04-20 12:00:00|7' '2028-02-29 08:00:00|3' '2026-06-15 23:00:00|10' '2027-01-01 00:00:01|0'; do
  start faketime "${moment%|*}"
  expect_marker "${moment%|*}" "${moment#*|}" 25
  stop
done
# Half a minute before the new year (a sanitized build on a busy machine takes seconds to
# start and to be looked at): the mark moves from December's second half to January's first
# without a restart.
start faketime '2026-12-31 23:59:30'
expect_marker "31 December, 23:59:30" 23 10
expect_marker "past midnight" 0 100
stop
