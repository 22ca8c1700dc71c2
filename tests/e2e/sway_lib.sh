# A headless sway for a Wayland test, sourced after x11_lib.sh: start_sway SECONDS starts it for
# at most SECONDS on an output of 1024 x 768, waits until it answers, and exports SWAYSOCK and
# WAYLAND_DISPLAY for the programs the test starts; sway_runner is its process, wl its folder.

# A compositor that stops answering must not hold the test: no call of swaymsg outlasts 10 s.
swaymsg() { timeout -k 2 10 swaymsg "$@"; }

start_sway() { # SECONDS
  # sway will not run as root. Run by root, the test gives the compositor to nobody, whom every
  # Debian system has: nothing to create and nothing left behind. Its runtime folder and home
  # lie in this test's folder, which nobody may then pass through but not list.
  wl=$e2e_tmp/wayland
  mkdir -p "$wl/runtime" "$wl/home"
  chmod 700 "$wl/runtime"
  cat >"$wl/config" <<'CONFIG'
output HEADLESS-1 resolution 1024x768 position 0 0 scale 1
xwayland disable
CONFIG
  local as_compositor_user=() socket="" candidate i
  if (( $(id -u) == 0 )); then
    chmod 711 "$e2e_tmp"
    chown -R nobody:"$(id -gn nobody)" "$wl"
    as_compositor_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
  fi
  export SWAYSOCK=$wl/runtime/ipc.sock
  timeout -k 5 "$1" env -i PATH="$PATH" HOME="$wl/home" XDG_RUNTIME_DIR="$wl/runtime" SWAYSOCK="$SWAYSOCK" \
    LANG=C.UTF-8 WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_compositor_user[@]}" sway -c "$wl/config" >"$e2e_tmp/sway.log" 2>&1 &
  sway_runner=$!
  e2e_pids+=("$sway_runner")
  for i in $(seq 200); do
    for candidate in "$wl/runtime"/wayland-*; do [[ -S $candidate ]] && socket=$candidate; done
    [[ -n $socket ]] && swaymsg -t get_outputs 2>/dev/null | grep -q '"HEADLESS-1"' && break
    socket=""
    sleep 0.1
  done
  [[ -n $socket ]] || fail "sway did not start: $(tail -n 5 "$e2e_tmp/sway.log")"
  echo "sway $(swaymsg -t get_version | awk -F'"' '/human_readable/ {print $4}') on $socket"
  export WAYLAND_DISPLAY=$socket
}
