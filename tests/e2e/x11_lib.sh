# Shared by the tests that meet the real program on a real X server (sourced, not run).
# Each test gets its own Xvfb on a free display, stopped when the test ends.

# A test that talks over D-Bus (the accessibility bus, a screen reader) sets e2e_session_bus=yes
# before sourcing this: it then runs again, whole, inside a session bus of its own, which ends
# with it.
if [[ ${e2e_session_bus:-} == yes && -z ${POLLEN_E2E_SESSION_BUS:-} ]]; then
  exec env POLLEN_E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

: "${SCREEN_SIZE:=1024x768x24}"
e2e_tmp=$(mktemp -d)
e2e_pids=()
# Qt wants a private runtime folder; give each test its own rather than let it warn.
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Every process this test started, however deep (children of a timeout, a faketime or a
# session bus included), deepest first.
e2e_descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    e2e_descendants "$child"
    echo "$child"
  done
}

# Of the given processes, those still running.
e2e_alive() {
  local pid
  for pid in "$@"; do if kill -0 "$pid" 2>/dev/null; then echo "$pid"; fi; done
  return 0
}

# The test's faketime processes, noted whenever a window is found and whenever processes are
# ended, so that their shared memory can be looked for once they are gone. Noted in a file, as
# a window is often waited for in a subshell.
# One look at the process table, taken beside the test (wait_window does not wait for it).
e2e_note_faketimes() {
  ps -e -o pid=,ppid=,comm= | awk -v root=$$ '
    { parent[$1] = $2; name[$1] = $3 }
    END { for (p in name) if (name[p] == "faketime") { q = p; while (q > 1 && q != root) q = parent[q]; if (q == root) print p } }' \
    >>"$e2e_tmp/faketimes" 2>/dev/null || true
}

# Ends the processes under $1 (and $1 itself with "and"), the programs at the bottom first:
# a faketime or a timeout above one then ends by itself, and faketime removes its shared
# memory only when it does (not when it is killed). Whatever still runs after 1 s is asked to
# end, and after 3 s more killed, so that no wait for them can last longer.
e2e_end_tree() { # PID [and]
  local pid tree leaves i
  tree=$(e2e_descendants "$1")
  [[ ${2:-} == and ]] && tree="$tree $1"
  e2e_note_faketimes
  leaves=$(for pid in $tree; do if [[ -z $(ps -o pid= --ppid "$pid" 2>/dev/null) ]]; then echo "$pid"; fi; done)
  for pid in $leaves; do kill "$pid" 2>/dev/null || true; done
  for i in $(seq 10); do [[ -z $(e2e_alive $tree) ]] && break; sleep 0.1; done
  for pid in $(e2e_alive $tree); do kill "$pid" 2>/dev/null || true; done
  for i in $(seq 30); do [[ -z $(e2e_alive $tree) ]] && break; sleep 0.1; done
  for pid in $(e2e_alive $tree); do kill -9 "$pid" 2>/dev/null || true; done
}

# Starts the program for a screen reader: answering on the accessibility bus from its first
# moment, as it does when it starts under a running screen reader, with its clock at noon on
# 20 April, so that today's words are known, and running on. libfaketime is preloaded rather
# than run through its wrapper, which leaves a semaphore in /dev/shm when it is killed and then
# refuses to start under the same process id. Sets app to what runs it, for at most SECONDS.
start_program_on_20_april() { # PROGRAM SECONDS
  local faketime_lib=${POLLEN_LIBFAKETIME:-}
  [[ -n $faketime_lib && -r $faketime_lib ]] || fail "libfaketime not found: POLLEN_LIBFAKETIME='$faketime_lib'"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout -k 5 "$2" env LD_PRELOAD="$faketime_lib${LD_PRELOAD:+:$LD_PRELOAD}" FAKETIME='@2026-04-20 12:00:00' \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$1" >"$e2e_tmp/out.log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
}

# Closes the program with Ctrl+Q, as a person would, and waits up to 10 s for it to end. A
# program that ends by itself runs its exit handlers: libfaketime, preloaded, then removes the
# shared memory it made in /dev/shm under the program's id, which a killed program leaves
# behind. That id is noted, so that the clean-up fails the test if the files are left.
e2e_close_program() { # PID (of the timeout that runs it) WINDOW
  local runner=$1 win=$2 program i
  program=$(ps -o pid= --ppid "$runner" 2>/dev/null | head -n1 | tr -d ' ')
  [[ -n $program ]] && echo "$program" >>"$e2e_tmp/faketimes"
  xdotool windowfocus --sync "$win"
  xdotool key ctrl+q
  for i in $(seq 100); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$runner" 2>/dev/null && fail "the program did not end within 10 s of Ctrl+Q"
  wait "$runner" 2>/dev/null || true
}

# The shared memory of the test's own faketime processes, named by their ids, still there
# after they ended. (Only theirs: other files may bear an id one of the test's other processes
# has had, since ids are used again.)
e2e_faketime_left() {
  local pid
  for pid in $(sort -u "$e2e_tmp/faketimes" 2>/dev/null); do
    ls -d "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid" 2>/dev/null || true
  done
}

# Ends everything the test started, so that nothing outlives it, and fails the test if its
# faketime processes left their shared memory behind (removing it all the same).
e2e_cleanup() {
  local status=$? pid left
  e2e_end_tree $$
  for pid in $(e2e_alive "${e2e_pids[@]}"); do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  left=$(e2e_faketime_left)
  rm -rf "$e2e_tmp"
  if [[ -n $left ]]; then
    rm -f $left
    echo "FAIL: left behind in /dev/shm: $(tr '\n' ' ' <<<"$left")" >&2
    exit 1
  fi
  exit "$status"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# xdotool's --sync waits for as long as a window takes to answer, which may be for ever: no
# call of it may outlast 20 s.
xdotool() { timeout -k 2 20 xdotool "$@"; }

# Starts Xvfb on the first free display and exports DISPLAY.
start_xvfb() {
  exec 3>"$e2e_tmp/display"
  Xvfb -displayfd 3 -screen 0 "$SCREEN_SIZE" -nolisten tcp -noreset "$@" >"$e2e_tmp/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  exec 3>&-
  local i
  for i in $(seq 100); do
    [[ -s "$e2e_tmp/display" ]] && break
    sleep 0.05
  done
  [[ -s "$e2e_tmp/display" ]] || fail "Xvfb did not start: $(cat "$e2e_tmp/xvfb.log")"
  export DISPLAY=":$(head -n1 "$e2e_tmp/display")"
}

# Starts the accessibility bus in this test's session bus, as a desktop session does.
# The launcher is where the distribution keeps it, as CMake found it.
start_atspi_bus() {
  [[ -x ${POLLEN_ATSPI_BUS_LAUNCHER:-} ]] || fail "no at-spi-bus-launcher at '${POLLEN_ATSPI_BUS_LAUNCHER:-}' (CMake passes its path)"
  "$POLLEN_ATSPI_BUS_LAUNCHER" --launch-immediately >"$e2e_tmp/atspi.log" 2>&1 &
  e2e_pids+=($!)
}

# Prints the id of the first visible window of the program whose WM_CLASS is $1 (by default
# the calendar's, pollen-calendar), waiting up to $2 seconds (20 by default). The class is
# plain ASCII, so the search works whatever the locale; a Cyrillic title would not.
wait_window() {
  local id i
  for i in $(seq $(( ${2:-20} * 10 ))); do
    id=$(xdotool search --onlyvisible --classname "${1:-pollen-calendar}" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { e2e_note_faketimes </dev/null >/dev/null 2>&1 & echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# The window's position on screen and size: "X Y WIDTH HEIGHT".
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print x, y, w, h}'
}

# Screenshot of the whole screen into $1 (PNG).
screenshot() { import -window root "$1"; }

# The colour "#RRGGBB" of the pixel at X Y of image $1.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR==2 { for (i = 1; i <= NF; i++) if ($i ~ /^#/) { print substr($i, 1, 7); exit } }'
}

# One line of image $1 at row Y as "X #RRGGBB" pairs, for reading many pixels in one go.
pixel_row() {
  convert "$1" -crop "${2}x1+0+$3" +repage -depth 8 txt:- |
    awk -F'[,: ]+' 'NR>1 { for (i = 1; i <= NF; i++) if ($i ~ /^#/) { print $1, substr($i, 1, 7); break } }'
}

# Twips to pixels, rounding to the nearest pixel.
px() { echo $(( (2 * $1 + 15) / 30 )); }

# The strip on screen, for the tests that read it: the calendar as written down, one plant a
# line, and the cells' row of window WX WY at SCALE (set before use).
written_levels=()
while IFS=$'\t' read -r name digits; do
  [[ $name == \#* || -z $digits ]] || written_levels+=("$digits")
done <"$(dirname "${BASH_SOURCE[0]}")/../data/written_calendar.txt"
: "${scale:=1}"
spx() { echo $(( $(px "$1") * scale )); }

# Compares the cells on screen with what ROW (-1: none) should show; prints the first difference.
strip_differs() { # ROW SCREENSHOT
  local row=$1 shot=$2 i left right x expected actual cell_y colour
  cell_y=$(( wy + $(spx 1080) + $(spx 255) / 2 ))
  declare -A line=()
  while read -r x colour; do line[$x]=$colour; done < <(pixel_row "$shot" "$(identify -format %w "$shot")" "$cell_y")
  for i in $(seq 0 23); do
    left=$(spx $(( 300 + 250 * i ))); right=$(spx $(( 550 + 250 * i )))
    x=$(( wx + (left + right) / 2 ))
    if (( i % 2 == 0 )); then expected='#FFE0C0'; else expected='#FFC080'; fi
    if (( row >= 0 )); then
      case ${written_levels[row]:i:1} in
        1) expected='#80FF80' ;; 2) expected='#FF00FF' ;; 3) expected='#FF0000' ;;
      esac
    fi
    actual=${line[$x]:-none}
    [[ "$actual" == "$expected" ]] || { echo "cell $i at x=$x is $actual, expected $expected"; return 0; }
  done
  return 1
}

# The screen catches up with input in its own time: look again for up to TRIES * 0.2 s
# (25 by default) before failing.
check_strip() { # ROW (or -1 for none) DESCRIPTION [TRIES]
  local row=$1 what=$2 tries=${3:-25} shot="$e2e_tmp/shot.png" difference attempt
  for attempt in $(seq "$tries"); do
    sleep 0.2
    screenshot "$shot"
    difference=$(strip_differs "$row" "$shot") || { echo "ok: $what"; return 0; }
  done
  fail "$what: $difference"
}
