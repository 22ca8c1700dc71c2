#!/usr/bin/env bash
# The probe that start-up figures rely on tells a clean close from a program that stays, and
# never leaves a program behind: the calendar closes with status 0 when asked; a window that
# takes no notice is reported, killed, and fails the probe, and windows that cannot be watched
# do not end the probe; nothing the program started outlives the probe, nor do the program
# and what it started outlive a probe that is killed.
#   x11_probe_test.sh PROGRAM X11_PROBE
set -euo pipefail
program=$1 probe=$2
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

out=$(timeout -k 5 60 "$probe" startup -- "$program") || fail "the calendar did not close cleanly: $out"
grep -qx 'exit 0' <<<"$out" || fail "the calendar: $out"
echo "ok: the calendar closes when asked: $(tr '\n' ' ' <<<"$out")"

status=0
out=$(timeout -k 5 60 "$probe" startup -- "$probe" stubborn 2>"$e2e_tmp/err") || status=$?
[[ $status -eq 1 ]] || fail "a window that stays open: probe status $status, expected 1: $out $(cat "$e2e_tmp/err")"
grep -qx 'exit still-running' <<<"$out" || fail "a window that stays open was reported as: $out"
grep -q 'X Error' "$e2e_tmp/err" && fail "an unwatchable window raised an X error in the probe: $(cat "$e2e_tmp/err")"
pgrep -f "$probe stubborn" >/dev/null && fail "the stubborn program was left running"
echo "ok: a window that stays open is reported and killed, past an InputOnly and a vanished window: $(cat "$e2e_tmp/err")"

# A process the program leaves behind, holding the program's output open: the caller reading
# the probe's output must not wait for it, and it must not survive the probe.
marker=$(( 600000 + RANDOM ))
started=$SECONDS
# The output is read through a reader of its own that gives up after 45 s, so that a probe
# whose output is held open by what it leaves behind fails this test rather than hangs it.
status=0
out=$(timeout -k 5 60 "$probe" startup -- bash -c 'sleep '$marker' & exec "$0"' "$program" | timeout -k 2 45 cat) ||
  status=$?
elapsed=$(( SECONDS - started ))
# A killed process is gone a moment after the kill, not at once. One left is ended here, since
# it no longer stands below the test, and would hold the test's own output open.
for i in $(seq 50); do pgrep -fx "sleep $marker" >/dev/null || break; sleep 0.1; done
if pgrep -fx "sleep $marker" >/dev/null; then
  pkill -fx "sleep $marker"
  fail "a process the program started outlived the probe"
fi
[[ $status -eq 0 ]] || fail "the calendar with a process behind it did not close cleanly: status $status: $out"
(( elapsed < 30 )) || fail "reading the probe's output took $elapsed s"
echo "ok: what the program starts ends with the probe, and its output does not hold the caller"

# The probe killed while its program runs: the program goes with it, and so does what the
# program started. The stubborn window is the program here, since the probe closes the
# calendar itself soon after its first frame.
marker=$(( 700000 + RANDOM ))
"$probe" startup -- bash -c 'sleep '$marker' & exec "$0" stubborn' "$probe" >/dev/null 2>&1 &
killed=$!
e2e_pids+=("$killed")
end=$(( SECONDS + 10 ))
until app=$(pgrep -f -n "^$probe stubborn") && left=$(pgrep -fx "sleep $marker"); do
  (( SECONDS < end )) || fail "the probe did not start its program within 10 s"
  sleep 0.1
done
# Reparented once the probe is killed, they are no longer below the test: noted for the clean-up.
e2e_pids+=("$app" "$left")
kill -9 "$killed"
wait "$killed" 2>/dev/null || true
wait_for_exit "$app" 5 "the program outlived a killed probe"
wait_for_exit "$left" 5 "a process the program started outlived a killed probe"
echo "ok: the program and what it started end when the probe is killed"
