#!/usr/bin/env bash
# The program's end on a Wayland desktop, again and again: one sway on its headless backend,
# and the program started on it CLOSES times, each time closed by the compositor as soon as its
# window is mapped. Each close must end the program within 10 s, with status 0. Qt's own
# teardown of its Wayland connection now and then waits for ever (its main thread waiting for
# its Wayland event thread, and that one in libwayland's reading of events); finishRun
# (window/application.hpp) ends the program before it. That hang is rare: about one close in
# thirty-three with every core of the machine busy twice over and other tests beside it,
# one in four hundred with it busy once over, none seen in hundreds of closes on an idle
# machine. Hence the many closes: 130 of them miss a hang of one in thirty-three about one
# time in eighty. Qt's taking down of a window just mapped also aborted once in 130 closes on a
# loaded machine (libwayland's wl_proxy_unref assertion: a frame callback freed twice), which
# the program's end at the window's close (CalendarWindow::closeEvent) now comes before.
#   wayland_teardown_e2e.sh PROGRAM APP_ID [CLOSES]
# CLOSES may also come from POLLEN_TEARDOWN_CLOSES (130 by default); POLLEN_TEARDOWN_SETTLE
# keeps each window open that many tenths of a second (0 to 9, 0 by default) before the close.
set -euo pipefail
program=$1 app_id=$2
closes=${3:-${POLLEN_TEARDOWN_CLOSES:-130}}
settle=${POLLEN_TEARDOWN_SETTLE:-0}
[[ $closes =~ ^[1-9][0-9]*$ ]] || { echo "FAIL: CLOSES must be a positive number, not '$closes'" >&2; exit 1; }
[[ $settle =~ ^[0-9]$ ]] || { echo "FAIL: POLLEN_TEARDOWN_SETTLE must be 0 to 9, not '$settle'" >&2; exit 1; }
# A close takes well under a second; one that hangs takes its 10 s and up to 4 s to be killed.
: "${POLLEN_E2E_SECONDS:=$(( 60 + 3 * closes ))}"
export POLLEN_E2E_SECONDS
source "$(dirname "$0")/x11_lib.sh"
source "$(dirname "$0")/sway_lib.sh"

# Qt left to choose its platform, as a Wayland session has it; no X display beside it, so that
# a program that did not take Wayland shows no window at all.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR DISPLAY

start_sway $(( e2e_seconds + 20 ))

# A virtual keyboard that stays for the whole test, as a desktop has a keyboard: each window
# gets the keyboard focus as it is mapped, as in wayland_e2e.sh.
timeout -k 5 $(( e2e_seconds + 20 )) wtype -s $(( (e2e_seconds + 10) * 1000 )) &
e2e_pids+=($!)

# How many views with the program's app id sway shows (it adds a view as it maps it).
app_id_pattern="\"app_id\": *\"${app_id//./\\.}\""
mapped() { swaymsg -t get_tree | grep -c -E "$app_id_pattern" || true; }

# Seconds since START (a moment of e2e_microseconds), to the millisecond.
since() {
  local ms=$(( ($(e2e_microseconds) - $1) / 1000 ))
  printf '%d.%03d' $(( ms / 1000 )) $(( ms % 1000 ))
}

ended=0 failed=0 started_at=$(e2e_microseconds)
problems=()
for run in $(seq "$closes"); do
  kill -0 "$sway_runner" 2>/dev/null || fail "sway ended before close $run: $(tail -n 5 "$e2e_tmp/sway.log")"
  # The window of the close before is gone: the next view found is this run's.
  for i in $(seq 50); do (( $(mapped) == 0 )) && break; sleep 0.1; done
  (( $(mapped) == 0 )) || fail "a window of the program is still in sway before close $run"

  log=$e2e_tmp/run-$run.log
  run_at=$(e2e_microseconds)
  timeout -k 5 60 env XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway "$program" >"$log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
  shown=no
  for i in $(seq 200); do
    (( $(mapped) > 0 )) && { shown=yes; break; }
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  [[ $shown == yes ]] || fail "close $run: no window in sway (the program said: $(cat "$log"))"
  mapped_after=$(since "$run_at")
  (( settle == 0 )) || sleep "0.$settle"

  # The compositor closes the window, as its close binding would; up to 10 s for the end.
  close_at=$(e2e_microseconds)
  swaymsg "[app_id=\"$app_id\"] kill" >/dev/null || fail "close $run: sway did not take the kill"
  end=$(( SECONDS + 10 ))
  while kill -0 "$app" 2>/dev/null && (( SECONDS < end )); do sleep 0.05; done
  if kill -0 "$app" 2>/dev/null; then
    failed=$(( failed + 1 ))
    problems+=("close $run: still running after 10 s; its threads: $(e2e_threads "$app")")
    echo "close $run: did not end within 10 s"
    e2e_end_tree "$app" and
    wait "$app" 2>/dev/null || true
    continue
  fi
  status=0
  wait "$app" 2>/dev/null || status=$?
  if (( status != 0 )); then
    failed=$(( failed + 1 ))
    problems+=("close $run: status $status (the program said: $(head -c 2000 "$log"))")
    echo "close $run: ended with status $status"
    continue
  fi
  ended=$(( ended + 1 ))
  echo "close $run: ended, status 0, $(since "$close_at") s after the close (mapped $mapped_after s after the start)"
done

echo "$ended of $closes closes ended with status 0 within 10 s ($(since "$started_at") s in all)"
(( failed == 0 )) || fail "$failed of $closes closes went wrong: $(printf '%s; ' "${problems[@]}")"
echo "ok: the program ended with status 0 at each of $closes closes by the compositor"
