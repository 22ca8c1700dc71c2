# Shared by the tests that meet the real program on a real X server (sourced, not run).
# Each test gets its own Xvfb on a free display, stopped when the test ends.

: "${SCREEN_SIZE:=1024x768x24}"
e2e_tmp=$(mktemp -d)
e2e_pids=()
# Qt wants a private runtime folder; give each test its own rather than let it warn.
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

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

# Prints the id of the first visible window of the program whose WM_CLASS is $1 (by default
# the calendar's, pollen-calendar), waiting up to 20 s. The class is plain ASCII, so the search
# works whatever the locale; a Cyrillic title would not.
wait_window() {
  local id i
  for i in $(seq 200); do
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
