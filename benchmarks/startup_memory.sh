#!/usr/bin/env bash
# Start-up time and peak memory of the calendar beside a bare Qt Widgets window, in one Xvfb,
# the two alternating run by run; prints each median and the calendar's ratio to the bare one.
#   startup_memory.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$1 runs=${2:-15}
source "$(dirname "$0")/../tests/e2e/x11_lib.sh"

probe="$build/tests/x11_probe"
calendar="$build/window/pollen-calendar"
bare="$build/benchmarks/bare_window"
for f in "$probe" "$calendar" "$bare"; do [[ -x "$f" ]] || fail "missing $f: build with tests and benchmarks"; done

start_xvfb
export QT_QPA_PLATFORM=xcb
# One run of each first, unmeasured, so that both find fonts and libraries in the page cache.
"$probe" startup -- "$bare" >/dev/null
"$probe" startup -- "$calendar" >/dev/null

declare -A ms=() kib=()
for i in $(seq "$runs"); do
  for name in bare calendar; do
    if [[ $name == bare ]]; then program=$bare; else program=$calendar; fi
    out=$("$probe" startup -- "$program") || fail "$name did not close cleanly: $out"
    grep -qx 'exit 0' <<<"$out" || fail "$name did not close cleanly: $out"
    ms[$name]+="$(awk '/^mapped_ms/{print $2}' <<<"$out") "
    kib[$name]+="$(awk '/^peak_kib/{print $2}' <<<"$out") "
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END{ if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2 }'; }
bare_ms=$(median <<<"${ms[bare]}"); cal_ms=$(median <<<"${ms[calendar]}")
bare_kib=$(median <<<"${kib[bare]}"); cal_kib=$(median <<<"${kib[calendar]}")
echo "runs each:            $runs (alternating)"
printf 'start-up, bare Qt:    %.1f ms\n' "$bare_ms"
printf 'start-up, calendar:   %.1f ms\n' "$cal_ms"
printf 'start-up ratio:       %.2f\n' "$(echo "$cal_ms / $bare_ms" | bc -l)"
printf 'peak memory, bare Qt: %d KiB\n' "$bare_kib"
printf 'peak memory, calendar:%d KiB\n' "$cal_kib"
printf 'peak memory ratio:    %.2f\n' "$(echo "$cal_kib / $bare_kib" | bc -l)"
