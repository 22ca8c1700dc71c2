#!/usr/bin/env bash
# Start-up time and peak memory of the calendar beside a bare Qt Widgets window of the same
# fixed size, in one Xvfb, the two alternating run by run. Start-up runs until the first
# painted frame, what a user sees: the last damage to the window before 150 ms without any.
# Prints each median, the calendar's ratios to the bare window and whether they meet the goals
# (at most 1.25 times the time, 1.10 times the memory).
#   startup_memory.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$1 runs=${2:-15}
# A benchmark, not a test: the shared library's time limit is set to an hour.
POLLEN_E2E_SECONDS=${POLLEN_E2E_SECONDS:-3600}
source "$(dirname "$0")/../tests/e2e/x11_lib.sh"

probe="$build/tests/x11_probe"
calendar="$build/window/pollen-calendar"
bare="$build/benchmarks/bare_window"
for f in "$probe" "$calendar" "$bare"; do [[ -x "$f" ]] || fail "missing $f: build with tests and benchmarks"; done

start_xvfb
export QT_QPA_PLATFORM=xcb
# One run of each first, unmeasured, so that both find fonts and libraries in the page cache.
timeout -k 5 60 "$probe" startup -- "$bare" >/dev/null
timeout -k 5 60 "$probe" startup -- "$calendar" >/dev/null

declare -A mapped=() frame=() kib=()
for i in $(seq "$runs"); do
  for name in bare calendar; do
    if [[ $name == bare ]]; then program=$bare; else program=$calendar; fi
    out=$(timeout -k 5 60 "$probe" startup -- "$program") || fail "$name did not close cleanly: $out"
    grep -qx 'exit 0' <<<"$out" || fail "$name did not close cleanly: $out"
    mapped[$name]+="$(awk '/^mapped_ms/{print $2}' <<<"$out") "
    frame[$name]+="$(awk '/^frame_ms/{print $2}' <<<"$out") "
    kib[$name]+="$(awk '/^peak_kib/{print $2}' <<<"$out") "
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END{ if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2 }'; }
ratio() { echo "$1 / $2" | bc -l; }
verdict() { if (( $(echo "$1 <= $2" | bc -l) )); then echo "goal met (at most $2)"; else echo "goal MISSED (at most $2)"; fi; }
bare_map=$(median <<<"${mapped[bare]}"); cal_map=$(median <<<"${mapped[calendar]}")
bare_frame=$(median <<<"${frame[bare]}"); cal_frame=$(median <<<"${frame[calendar]}")
bare_kib=$(median <<<"${kib[bare]}"); cal_kib=$(median <<<"${kib[calendar]}")
frame_ratio=$(ratio "$cal_frame" "$bare_frame"); kib_ratio=$(ratio "$cal_kib" "$bare_kib")
echo "runs each:               $runs (alternating), bare window 461 x 345 like the calendar"
printf 'mapped, bare Qt:         %.1f ms\n' "$bare_map"
printf 'mapped, calendar:        %.1f ms\n' "$cal_map"
printf 'first frame, bare Qt:    %.1f ms\n' "$bare_frame"
printf 'first frame, calendar:   %.1f ms\n' "$cal_frame"
printf 'first frame ratio:       %.2f  %s\n' "$frame_ratio" "$(verdict "$frame_ratio" 1.25)"
printf 'peak memory, bare Qt:    %d KiB\n' "$bare_kib"
printf 'peak memory, calendar:   %d KiB\n' "$cal_kib"
printf 'peak memory ratio:       %.2f  %s\n' "$kib_ratio" "$(verdict "$kib_ratio" 1.10)"
