#!/usr/bin/env bash
# The probe that start-up figures rely on tells a clean close from a program that stays: the
# calendar closes with status 0 when asked, a window that takes no notice is reported,
# killed, and fails the probe.
#   x11_probe_test.sh PROGRAM X11_PROBE
set -euo pipefail
program=$1 probe=$2
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

out=$(timeout 60 "$probe" startup -- "$program") || fail "the calendar did not close cleanly: $out"
grep -qx 'exit 0' <<<"$out" || fail "the calendar: $out"
echo "ok: the calendar closes when asked: $(tr '\n' ' ' <<<"$out")"

status=0
out=$(timeout 60 "$probe" startup -- "$probe" stubborn 2>"$e2e_tmp/err") || status=$?
[[ $status -eq 1 ]] || fail "a window that stays open: probe status $status, expected 1: $out"
grep -qx 'exit still-running' <<<"$out" || fail "a window that stays open was reported as: $out"
pgrep -f "$probe stubborn" >/dev/null && fail "the stubborn program was left running"
echo "ok: a window that stays open is reported and killed: $(cat "$e2e_tmp/err")"
