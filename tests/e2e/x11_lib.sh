# Shared by the end-to-end tests (sourced, not run): a temporary folder of the test's own, a
# time limit, a clean-up of everything the test started, and the helpers of the tests that
# meet the real program on a real X server. Each of those gets its own Xvfb on a free
# display, stopped when the test ends.

# Each test runs again, whole, inside a session bus of its own, which ends with it, as a program
# on a desktop has one. Without one, where dbus-x11 is installed, a program's first D-Bus call
# would autolaunch a bus for the display, write its address into ~/.dbus and leave the bus
# running after the test.
if [[ -z ${POLLEN_E2E_SESSION_BUS:-} ]]; then
  exec env POLLEN_E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

: "${SCREEN_SIZE:=1024x768x24}"
e2e_tmp=$(mktemp -d)
e2e_pids=()
# Every process the test starts carries this, so that its clean-up can tell them from programs
# that have since taken an id one of them had: ids are used again, within a minute on a busy
# machine (32768 of them), and a test must never kill another test's browser.
export POLLEN_E2E_RUN=$e2e_tmp
# Qt wants a private runtime folder; give each test its own rather than let it warn.
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Every process this test started, however deep (children of a timeout or of a session bus
# included), deepest first.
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

# Of the given processes, those still running that this test started.
e2e_ours() {
  local pid
  for pid in "$@"; do
    if grep -qzxF "POLLEN_E2E_RUN=$e2e_tmp" "/proc/$pid/environ" 2>/dev/null; then echo "$pid"; fi
  done
  return 0
}

# Ends the processes under $1 (and $1 itself with "and"), the programs at the bottom first:
# a timeout or a session bus above one then ends by itself. Whatever still runs after 1 s is
# asked to end, and after 3 s more killed, so that no wait for them can last longer.
e2e_end_tree() { # PID [and]
  local pid tree leaves i
  tree=$(e2e_descendants "$1")
  [[ ${2:-} == and ]] && tree="$tree $1"
  leaves=$(for pid in $tree; do if [[ -z $(ps -o pid= --ppid "$pid" 2>/dev/null) ]]; then echo "$pid"; fi; done)
  for pid in $leaves; do kill "$pid" 2>/dev/null || true; done
  for i in $(seq 10); do [[ -z $(e2e_alive $tree) ]] && break; sleep 0.1; done
  for pid in $(e2e_alive $tree); do kill "$pid" 2>/dev/null || true; done
  for i in $(seq 30); do [[ -z $(e2e_alive $tree) ]] && break; sleep 0.1; done
  for pid in $(e2e_alive $tree); do kill -9 "$pid" 2>/dev/null || true; done
}

# The one way the tests set the program's clock: libfaketime preloaded, from MOMENT on
# ("YYYY-MM-DD HH:MM:SS", running from there), the monotonic clock that timers use left real.
# Not faketime's wrapper, which leaves a semaphore in /dev/shm when it is killed and then
# refuses to start under the same process id. The library names its shared memory in /dev/shm
# by the program's id and removes it as the program ends by itself (not when it is killed).
# Starts PROGRAM, with the environment's VARIABLE=VALUE words before it, and its output in
# $e2e_tmp/out.log, for at most SECONDS; with MOMENT empty on the machine's own clock. (No
# other command may stand between: one that ran under the library and then started the
# program would leave the library's shared memory behind.) Sets app to what runs it.
start_program_at() { # MOMENT SECONDS [VARIABLE=VALUE...] PROGRAM [ARGS...]
  local moment=$1 seconds=$2 clock=()
  shift 2
  if [[ -n $moment ]]; then
    [[ -n $e2e_libfaketime && -r $e2e_libfaketime ]] || fail "libfaketime not found: POLLEN_LIBFAKETIME='$e2e_libfaketime'"
    clock=(LD_PRELOAD="$e2e_libfaketime${LD_PRELOAD:+:$LD_PRELOAD}" FAKETIME="@$moment" FAKETIME_DONT_FAKE_MONOTONIC=1)
  fi
  timeout -k 5 "$seconds" env "${clock[@]}" "$@" >"$e2e_tmp/out.log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
  [[ -z $moment ]] || e2e_clocked+=("$app")
}
e2e_clocked=()
e2e_libfaketime=${POLLEN_LIBFAKETIME:-$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1 || true)}

# For a screen reader: the program answers on the accessibility bus from its first moment, as
# it does when it starts under a running screen reader, with its clock at noon on 20 April,
# so that today's words are known.
start_program_on_20_april() { # PROGRAM SECONDS
  start_program_at '2026-04-20 12:00:00' "$2" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1"
}

# Closes the program with Ctrl+Q, as a person would, and waits up to 10 s for it to end. A
# program that ends by itself runs its exit handlers: libfaketime, preloaded, then removes the
# shared memory it made in /dev/shm under the program's id. That id is noted, so that the
# clean-up fails the test if the files are left.
e2e_close_program() { # PID (of the timeout that runs it) WINDOW
  local runner=$1 win=$2 program
  program=$(ps -o pid= --ppid "$runner" 2>/dev/null | head -n1 | tr -d ' ')
  [[ -n $program ]] && echo "$program" >>"$e2e_tmp/closed"
  xdotool windowfocus --sync "$win"
  xdotool key ctrl+q
  wait_for_exit "$runner" 10 "the program did not end after Ctrl+Q"
}

# The shared memory of the programs in LIST (a file of process ids) that libfaketime left in
# /dev/shm. (Only theirs: other files may bear an id one of the test's other processes has had,
# since ids are used again.)
e2e_faketime_left() { # LIST
  local pid
  for pid in $(sort -u "$1" 2>/dev/null); do
    ls -d "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid" 2>/dev/null || true
  done
}

# Ends everything the test started, so that nothing outlives it, and fails the test if a
# program that it closed left libfaketime's shared memory behind. What a program killed here
# leaves is removed without a word: the test has failed or ended already.
e2e_cleanup() {
  local status=$? pid left
  trap - USR1
  for pid in "${e2e_clocked[@]}"; do ps -o pid= --ppid "$pid" 2>/dev/null || true; done >>"$e2e_tmp/killed"
  e2e_end_tree $$
  for pid in $(e2e_ours "${e2e_pids[@]}"); do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  left=$(e2e_faketime_left "$e2e_tmp/closed")
  rm -f $(e2e_faketime_left "$e2e_tmp/killed")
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

# The program's windows besides its main one ($win): its menus and dialogs.
e2e_others() { xdotool search --onlyvisible --classname pollen-calendar 2>/dev/null | grep -vx "$win" || true; }
# Waits up to 20 s until at least COUNT of them (1 unless given) are shown; prints the last listed.
e2e_wait_others() { # WHAT [COUNT]
  local end=$(( SECONDS + 20 )) ids=()
  while :; do
    mapfile -t ids < <(e2e_others)
    (( ${#ids[@]} >= ${2:-1} )) && break
    (( SECONDS < end )) || fail "no $1 appeared (windows besides the main one: ${ids[*]})"
    sleep 0.1
  done
  echo "${ids[${#ids[@]} - 1]}"
}
# Waits up to 20 s until exactly COUNT of them are shown (0: all closed).
e2e_wait_others_count() { # COUNT WHAT
  local end=$(( SECONDS + 20 ))
  until (( $(e2e_others | grep -c .) == $1 )); do
    (( SECONDS < end )) || fail "$2 (windows besides the main one: $(e2e_others | grep -c .))"
    sleep 0.1
  done
}

# A field of a table of cases without the blanks around it.
trim() { sed -e 's/^ *//' -e 's/ *$//' <<<"$1"; }
# The site's file for ROLE ("worker"), as the web build in BUILD lists them: the tests name the
# site's files only through that list.
site_file() { # ROLE BUILD
  local name
  name=$(awk -v role="$1" '$1 == role { print $2; exit }' "$2/site-files.txt") && [[ -n $name ]] ||
    fail "$2/site-files.txt names no file for $1"
  echo "$name"
}

# Each test has a time of its own, POLLEN_E2E_SECONDS, well inside the limit CTest gives it
# (CTest kills the whole tree at its limit, without a word and without this clean-up). When
# that time is up, the test fails, saying what it was doing, and cleans up. Every wait of the
# test is bounded besides.
e2e_seconds=${POLLEN_E2E_SECONDS:-150}
trap 'fail "out of time: ${e2e_seconds} s were up during: $BASH_COMMAND"' USR1
( sleep "$e2e_seconds" && kill -USR1 $$ ) </dev/null >/dev/null 2>&1 &

# Where each thread of process PID, and of the program it runs (a timeout's child), waits: for
# the report of a program that did not end.
e2e_threads() { # PID
  local pid task
  for pid in "$1" $(pgrep -P "$1" 2>/dev/null); do
    for task in /proc/"$pid"/task/*; do
      echo "$(cat "$task/comm" 2>/dev/null) $(awk '{print $3}' "$task/stat" 2>/dev/null) in $(cat "$task/wchan" 2>/dev/null)"
    done
  done | paste -sd ';'
}

# The wall clock in microseconds. Bash writes $EPOCHREALTIME with its locale's decimal point (a
# comma under bg_BG.UTF-8, where the machine has that locale), so all but the digits are dropped.
e2e_microseconds() { local now=$EPOCHREALTIME; echo "${now//[!0-9]/}"; }

# Waits up to SECONDS for process PID to end, and fails with WHAT if it does not, saying where
# its threads wait. Sets exit_status to the status it ended with (where it is a child of this
# shell).
wait_for_exit() { # PID SECONDS WHAT
  local end=$(( SECONDS + $2 ))
  while kill -0 "$1" 2>/dev/null; do
    (( SECONDS < end )) || fail "$3 (still running after $2 s; its threads: $(e2e_threads "$1"))"
    sleep 0.1
  done
  exit_status=0
  wait "$1" 2>/dev/null || exit_status=$?
}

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
  local id end=$(( SECONDS + ${2:-20} ))
  while (( SECONDS < end )); do
    id=$(xdotool search --onlyvisible --classname "${1:-pollen-calendar}" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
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
screenshot() { timeout -k 2 20 import -window root "$1"; }

# The colour "#RRGGBB" of the pixel at X Y of image $1.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR==2 { for (i = 1; i <= NF; i++) if ($i ~ /^#/) { print substr($i, 1, 7); exit } }'
}

# One line of image $1 at row Y as "X #RRGGBB" pairs, for reading many pixels in one go.
pixel_row() {
  convert "$1" -crop "${2}x1+0+$3" +repage -depth 8 txt:- |
    awk -F'[,: ]+' 'NR>1 { for (i = 1; i <= NF; i++) if ($i ~ /^#/) { print $1, substr($i, 1, 7); break } }'
}

# Where everything stands in the window, from the window's own layout table through the
# window_layout tool (CMake passes its path): window_width, cell_left[i] and so on, in pixels at
# 96 dpi; a test multiplies them by its scale.
if [[ -n ${POLLEN_WINDOW_LAYOUT:-} ]]; then
  e2e_layout=$("$POLLEN_WINDOW_LAYOUT") || fail "the window_layout tool at '$POLLEN_WINDOW_LAYOUT' failed"
  eval "$e2e_layout"
fi
# The calendar's colours, as its users were told them: the window's, the even and odd
# half-months' stripes, and each level's (level_colour[1] the weak level's).
window_colour='#C0C0FF'
stripe_colour=('#FFE0C0' '#FFC080')
level_colour=('' '#80FF80' '#FF00FF' '#FF0000')
need_layout() {
  [[ -n ${window_width:-} ]] || fail "the window's layout is not known: POLLEN_WINDOW_LAYOUT names the window_layout tool, which CMake passes"
}
: "${scale:=1}"
# The middle of cell I on screen, of the window at WX at SCALE (set before use).
cell_middle_x() { need_layout; echo $(( wx + (2 * cell_left[$1] + cell_width[$1]) * scale / 2 )); }
cell_middle_y() { need_layout; echo $(( wy + (2 * cell_top + cell_height) * scale / 2 )); }
# A point of the plant list's first row, the given pixels right of the list's left edge.
first_plant_x() { need_layout; echo $(( wx + (plant_list_left + $1) * scale )); }
first_plant_y() { need_layout; echo $(( wy + (plant_list_top + 10) * scale )); }

# The strip on screen, for the tests that read it: the calendar as written down, one plant a
# line.
written_levels=()
while IFS=$'\t' read -r name digits; do
  [[ $name == \#* || -z $digits ]] || written_levels+=("$digits")
done <"$(dirname "${BASH_SOURCE[0]}")/../data/written_calendar.txt"

# Compares the cells on screen with what ROW (-1: none) should show; prints the first difference.
strip_differs() { # ROW SCREENSHOT
  local row=$1 shot=$2 i x expected actual colour level
  need_layout
  declare -A line=()
  while read -r x colour; do line[$x]=$colour; done < <(pixel_row "$shot" "$(identify -format %w "$shot")" "$(cell_middle_y)")
  for i in $(seq 0 23); do
    x=$(cell_middle_x "$i")
    expected=${stripe_colour[i % 2]}
    if (( row >= 0 )); then
      level=${written_levels[row]:i:1}
      (( level > 0 )) && expected=${level_colour[level]}
    fi
    actual=${line[$x]:-none}
    [[ "$actual" == "$expected" ]] || { echo "cell $i at x=$x is $actual, expected $expected"; return 0; }
  done
  return 1
}

# The screen catches up with input in its own time: look again for up to SECONDS (10 by
# default) before failing.
check_strip() { # ROW (or -1 for none) DESCRIPTION [SECONDS]
  local row=$1 what=$2 end=$(( SECONDS + ${3:-10} )) shot="$e2e_tmp/shot.png" difference
  while :; do
    sleep 0.2
    screenshot "$shot"
    difference=$(strip_differs "$row" "$shot") || { echo "ok: $what"; return 0; }
    (( SECONDS < end )) || break
  done
  fail "$what: $difference"
}
