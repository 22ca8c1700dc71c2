#!/usr/bin/env bash
# Installs what the program needs on Debian 12 or 13:
#   install-deps.sh run          building and running it: compiler, CMake, Qt, fonts
#   install-deps.sh test         that, and every tool the tests and benchmarks use
#   install-deps.sh web          building the web edition: compiler, CMake, emscripten
#   install-deps.sh debootstrap  what `make test-debian13` needs to make its Debian 13 root
# Every name is one both releases know.
# Idempotent: when every package is already there it prints nothing and changes nothing.
# Where there is no dpkg it says so, checks only that a compiler, CMake and make are there,
# and leaves the rest to the build.
set -euo pipefail
mode=${1:-test}

packages=(
  # build
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # fonts: Liberation Serif stands in for Times New Roman, with Cyrillic
  fonts-liberation fontconfig
  # Qt's own texts in Bulgarian
  qt6-translations-l10n
)
case $mode in
  run) ;;
  # CMake builds the site: its generator with the machine's own compiler, libcrypto for its
  # digests and its JSON library, the core with emscripten, the scripts shrunk with terser;
  # `make serve` serves it with nginx, as a host does, through Node
  web) packages=(build-essential cmake emscripten terser libssl-dev nlohmann-json3-dev nginx nodejs) ;;
  debootstrap) packages=(debootstrap) ;;
  test)
    packages+=(
      libx11-dev libxdamage-dev libgtest-dev libgmock-dev libbenchmark-dev faketime
      # fontconfig's serif where Liberation Serif is missing, the widest of Debian's fonts, which
      # the printed names must fit in too
      fonts-dejavu-core
      # the time zones today's mark is tried in
      tzdata
      xvfb xdotool x11-utils imagemagick procps
      desktop-file-utils appstream dpkg-dev file lintian man-db
      valgrind clang libclang-rt-dev bc
      dbus dbus-daemon at-spi2-core python3 python3-pyatspi python3-gi gir1.2-atspi-2.0
      # the real screen reader, its speech server and a window manager for it; the C library's
      # locale sources, from which the screen reader's test builds bg_BG.UTF-8 for itself
      orca speech-dispatcher speech-dispatcher-audio-plugins openbox libglib2.0-bin locales
      # the Bulgarian voice, whose phonemes tell how a date is heard
      espeak-ng
      # the colour schemes the window is tried under
      qt6ct adwaita-qt6
      # a Wayland desktop: Qt's platform for it, a headless compositor, its screenshots and keys
      qt6-wayland sway grim wtype
      # the web edition: its compiler and its scripts' minifier, libcrypto for the site's
      # digests, the two browsers it is tried in, and Node for their driver
      emscripten terser libssl-dev chromium firefox-esr nodejs
      # WebKit, Safari's engine, for the web edition: its WebDriver, and the GTK bindings the
      # tests' own browser for it is written in (with python3-gi above)
      webkit2gtk-driver gir1.2-webkit2-4.1 gir1.2-gtk-3.0
      # calendar programs that import the plants' iCalendar files, as a user's calendar does, and
      # libical, the library under Evolution and many calendar servers, whose check they must pass
      khal python3-icalendar libical-dev
      # the printed page, read as paper is: its pages, words and pixels; and the diary's file,
      # opened as a spreadsheet opens it
      poppler-utils libreoffice-calc
      # the web server the web tests serve the site with, as a host does, over HTTPS with a
      # certificate the tests make, which Firefox's profile is given to trust through NSS's
      # certutil, and curl, with which `make serve`'s test asks it as a browser would; the site's
      # generator writes its JSON with a library
      nginx openssl libnss3-tools curl nlohmann-json3-dev
    ) ;;
  *) echo "usage: install-deps.sh run|test|web|debootstrap" >&2; exit 2 ;;
esac

# npm comes with Debian's nodejs as a package of its own, and inside a nodejs from elsewhere.
if [[ $mode == test ]] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

# Elsewhere than on Debian there is no dpkg to ask: say what could not be checked, and go on.
# CMake then says what the build misses.
if ! command -v dpkg-query >/dev/null; then
  echo "install-deps: no dpkg-query here, so these Debian packages were not checked or installed: ${packages[*]}" >&2
  absent=()
  for tool in cmake c++ make; do command -v "$tool" >/dev/null || absent+=("$tool"); done
  [[ ${#absent[@]} -eq 0 ]] || echo "install-deps: not on the path: ${absent[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The web tests' driver and checkers, pinned by tests/web/package-lock.json, installed again
# only when the lock file changed. Puppeteer drives the distribution's browsers and fetches none.
web_modules() {
  [[ $mode == test ]] || return 0
  local project
  project="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  cmp -s "$project/package-lock.json" "$project/node_modules/.installed-lock" && return 0
  echo "install-deps: installing the web tests' Node modules (npm ci)"
  (cd "$project" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --loglevel=error --no-audit --no-fund --ignore-scripts >/dev/null) ||
    { echo "install-deps: npm ci failed in $project" >&2; exit 1; }
  cp "$project/package-lock.json" "$project/node_modules/.installed-lock"
}

if [[ ${#missing[@]} -eq 0 ]]; then
  web_modules
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Debian's nginx starts its default site on port 80 of every interface as it is installed, and
# enables it for every boot; the tests and `make serve` start nginx of their own, on 127.0.0.1.
# No server is started while the packages go in (the policy Debian's maintainer scripts ask,
# unless the machine has one of its own), and one that was not enabled before is left disabled.
services=(nginx)
was_enabled=()
if command -v systemctl >/dev/null; then
  for unit in "${services[@]}"; do
    systemctl is-enabled --quiet "$unit" 2>/dev/null && was_enabled+=("$unit")
  done
fi
policy=/usr/sbin/policy-rc.d
own_policy=no
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\n# Written by install-deps.sh while it installs: start no service.\nexit 101\n' |
    "${as_root[@]}" tee "$policy" >/dev/null
  "${as_root[@]}" chmod 755 "$policy"
  own_policy=yes
fi
leave_services() {
  if [[ $own_policy == yes ]]; then "${as_root[@]}" rm -f "$policy"; fi
  command -v systemctl >/dev/null || return 0
  local unit
  for unit in "${services[@]}"; do
    [[ " ${was_enabled[*]} " == *" $unit "* ]] && continue
    systemctl is-enabled --quiet "$unit" 2>/dev/null || continue
    # Offline as well, where systemd does not run (a container, a chroot): it removes the links.
    "${as_root[@]}" systemctl disable --quiet "$unit" >/dev/null 2>&1 || true
    # Stopped where systemd runs, should a start have come by another way.
    if [[ -d /run/systemd/system ]]; then "${as_root[@]}" systemctl stop "$unit" 2>/dev/null || true; fi
  done
  return 0
}
trap leave_services EXIT
# Refresh the package lists when they are missing or a day old; and once more if an install
# from lists that looked fresh still fails (a package moved to a newer version meanwhile).
lists=/var/lib/apt/lists
refreshed=no
if [[ -z $(find "$lists" -maxdepth 1 -name '*_Packages*' -mtime -1 -print -quit 2>/dev/null) ]]; then
  "${as_root[@]}" apt-get update -qq
  refreshed=yes
fi
install() { "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
if ! install; then
  [[ $refreshed == yes ]] && exit 1
  "${as_root[@]}" apt-get update -qq
  install
fi
web_modules
