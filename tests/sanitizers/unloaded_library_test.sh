#!/usr/bin/env bash
# The sanitized run keeps every library loaded to the end, so that a library's own static data
# still holds what it allocated for the process, and LeakSanitizer sees it held; without that, the
# same buffer is reported as leaked from an unknown module, on whatever processor the library
# takes that path (Mesa's drivers on AMD's Zen processors).
#   unloaded_library_test.sh PROBE LIBRARY KEEP_LOADED
set -euo pipefail
probe=$1 library=$2 keep_loaded=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ ":${LD_PRELOAD:-}:" == *":$keep_loaded:"* ]] ||
  fail "LD_PRELOAD ('${LD_PRELOAD:-}') does not keep libraries loaded: the suite's settings are not in force"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

run() { # LD_PRELOAD
  status=0
  LD_PRELOAD=$1 timeout -k 5 30 "$probe" "$library" >"$log" 2>&1 || status=$?
  [[ $status -ne 124 && $status -ne 137 ]] || fail "the probe did not end"
}

run "$LD_PRELOAD"
[[ $status -eq 0 ]] || fail "with the library kept loaded, the probe ended with status $status: $(cat "$log")"
! grep -q 'LeakSanitizer' "$log" || fail "with the library kept loaded, a leak was reported: $(cat "$log")"
echo "ok: kept loaded, the library's buffer is held, not leaked"

without=$(tr ':' '\n' <<<"$LD_PRELOAD" | grep -vxF "$keep_loaded" | paste -sd: || true)
run "$without"
[[ $status -ne 0 ]] || fail "unloaded, the library's buffer went unreported (status 0): $(cat "$log")"
grep -q 'Direct leak of 3131 byte(s) in 1 object(s)' "$log" ||
  fail "unloaded, the library's buffer is not the leak reported: $(cat "$log")"
echo "ok: unloaded, the same buffer is reported as leaked (status $status)"
