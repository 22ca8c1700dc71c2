#!/usr/bin/env bash
# Under the sanitized build's LeakSanitizer settings and suppressions, a leak in the program's
# own code is still reported, wherever it happens, while the window alone ends cleanly; so too
# when the program ends before Qt's teardown, as on Wayland, where besides only the output is
# flushed and nothing registered to run at exit runs.
#   own_leak_test.sh PROBE
set -euo pipefail
probe=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ ${LSAN_OPTIONS:-} == *suppressions=* ]] || fail "LSAN_OPTIONS names no suppressions file: the suite's settings are not in force"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

for mode in none at-start in-event-handler none-ended in-event-handler-ended; do
  status=0
  QT_QPA_PLATFORM=offscreen timeout -k 5 60 "$probe" "$mode" >"$log" 2>&1 || status=$?
  if [[ $mode == *-ended ]]; then
    grep -q 'words in the buffer' "$log" || fail "$mode: the output was not flushed: $(cat "$log")"
    ! grep -q 'an exit handler ran' "$log" || fail "$mode: an exit handler ran: $(cat "$log")"
  fi
  [[ $status -ne 124 && $status -ne 137 ]] || fail "$mode: the probe did not end"
  if [[ $mode == none* ]]; then
    [[ $status -eq 0 ]] || fail "$mode: the window alone ended with status $status: $(cat "$log")"
    ! grep -q 'LeakSanitizer' "$log" || fail "$mode: a leak reported: $(cat "$log")"
  else
    [[ $status -ne 0 ]] || fail "$mode: a leak of the program's own ended with status 0: $(cat "$log")"
    grep -q 'Direct leak of 4242 byte(s) in 1 object(s)' "$log" || fail "$mode: the leak is not reported: $(cat "$log")"
  fi
  echo "ok: $mode: status $status"
done
