#!/usr/bin/env bash
# Today's mark on screen, the real program under Xvfb: under the cell that the machine's date
# gives, then with its clock set to fixed dates, and across a midnight into the next half-month.
#   today_e2e.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

# The half-month of a date given as "MONTH DAY", 0 to 23.
period_of() { echo $(( ($1 - 1) * 2 + ($2 > 15 ? 1 : 0) )); }

# Where the mark stands on screen: the middle of what is not the window's colour in the band
# between the strip and the list, and how many pixels that is; one look at the whole band.
marker_x() { # SCREENSHOT
  convert "$1" -crop "${window_width}x$(( band_bottom - band_top ))+${wx}+$(( wy + band_top ))" +repage -depth 8 txt:- |
    awk -F'[,: ]+' -v window="$window_colour" -v left="$wx" '
      NR > 1 { for (i = 3; i <= NF; i++) if ($i ~ /^#/) {
                 if (substr($i, 1, 7) != window) { x = $1 + left; if (!n++ || x < first) first = x; if (x > last) last = x }
                 break } }
      END { if (n) print int((first + last + 1) / 2), n }'
}

# Starts the program on the machine's clock, or with its clock from MOMENT on, and finds its
# window.
start() { # [MOMENT]
  start_program_at "${1:-}" 60 "$program"
  win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
  read -r wx wy _ _ < <(window_geometry "$win")
}
# Closes the program, and waits until its window has gone, so that the next start finds and
# sees only its own.
stop() {
  local end=$(( SECONDS + 10 ))
  e2e_close_program "$app" "$win"
  until [[ -z $(xdotool search --onlyvisible --classname pollen-calendar 2>/dev/null) ]]; do
    (( SECONDS < end )) || fail "the window is still there 10 s after the program ended"
    sleep 0.1
  done
}

# Waits up to SECONDS until the mark stands under PERIOD's cell.
expect_marker() { # DESCRIPTION PERIOD SECONDS
  local what=$1 period=$2 end=$(( SECONDS + $3 )) found="" expected pixels=0
  expected=$(cell_middle_x "$period")
  while :; do
    sleep 0.2
    screenshot "$e2e_tmp/shot.png"
    found="" pixels=0
    read -r found pixels < <(marker_x "$e2e_tmp/shot.png" || true) || true
    [[ -n $found ]] && (( found >= expected - 1 && found <= expected + 1 )) && break
    (( SECONDS < end )) || break
  done
  [[ -n $found ]] || fail "$what: no mark in the band under the strip within $3 s"
  (( found >= expected - 1 && found <= expected + 1 )) ||
    fail "$what: after $3 s the mark is at x=$found, cell $period's middle at x=$expected"
  (( pixels >= 20 && pixels <= 60 )) || fail "$what: $pixels pixels in the band, a 9 x 7 mark has about 35"
  echo "ok: $what: the mark stands under cell $period (x=$found, $pixels pixels)"
}

need_layout
read -r month day < <(date '+%-m %-d')
start
expect_marker "today, $(date +%F)" "$(period_of "$month" "$day")" 10
stop
for moment in '2026-04-20 12:00:00|7' '2028-02-29 08:00:00|3' '2026-06-15 23:00:00|10' '2027-01-01 00:00:01|0'; do
  start "${moment%|*}"
  expect_marker "${moment%|*}" "${moment#*|}" 10
  stop
done
# Half a minute before the new year (a sanitized build on a busy machine takes seconds to
# start and to be looked at): the mark moves from December's second half to January's first
# without a restart.
start '2026-12-31 23:59:30'
expect_marker "31 December, 23:59:30" 23 10
expect_marker "past midnight" 0 60
stop
