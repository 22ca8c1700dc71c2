#!/usr/bin/env bash
# Builds the web edition into one folder that any static web server can serve:
#   web/build.sh [SITE_FOLDER]     (default build-web/site)
# The core and web/binding.cpp go to WebAssembly with the distribution's emscripten; the page's
# fixed parts, its layout style sheet and its manifest are written by a program over the same
# core built for this machine (web/page.cpp); the offline store is named after the files
# (web/stamp.py). Only what changed is built again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath -m "${1:-$root/build-web/site}")
work="$site.work"
# The build empties its site folder before it fills it: it takes only a folder it made itself,
# or one that is new or empty, never one that holds anything else (a clone, a home folder).
# (Earlier builds left only their compiled core beside the site.)
owner="$work/site-folder"
made_here() { [[ -d $site && ( $(cat "$owner" 2>/dev/null) == "$site" || -e $work/core.stamp ) ]]; }
if [[ -e $site ]] && ! made_here &&
   [[ ! -d $site || -n $(find "$site" -mindepth 1 -print -quit) ]]; then
  echo "web/build.sh: $site is not a site folder this build made; give a new or empty folder" >&2
  exit 1
fi
mkdir -p "$site" "$work"
printf '%s\n' "$site" >"$owner"

# Debian 12's emscripten finds its JavaScript optimizer's parser only there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
publisher=${POLLEN_PUBLISHER_ADDRESS:-www.example.org}
core_sources=("$root"/calendar/*.cpp "$root/web/binding.cpp")
core_inputs=("${core_sources[@]}" "$root"/calendar/*.hpp "$root/web/build.sh")

# Whether $1 is missing or older than any of the rest.
stale() {
  local target=$1; shift
  [[ -e $target ]] || return 0
  [[ -n $(find "$@" -newer "$target" -print -quit) ]]
}

# The publisher's address is the page's alone (its title): the core compiled for the page does
# not read it, and a new address builds only the page again.
if stale "$work/core.stamp" "${core_inputs[@]}"; then
  em++ -std=c++20 -Os -I"$root" -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
    --bind -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=loadCalendar -sENVIRONMENT=web \
    -sFILESYSTEM=0 -sDYNAMIC_EXECUTION=0 -sINCOMING_MODULE_JS_API=[] \
    "${core_sources[@]}" -o "$work/core.js"
  touch "$work/core.stamp"
fi
if stale "$work/page" "$root/web/page.cpp" "$root"/calendar/* "$root/web/build.sh" ||
   [[ $(cat "$work/page-publisher" 2>/dev/null) != "$publisher" ]]; then
  "${CXX:-c++}" -std=c++20 -O1 -I"$root" -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
    -DPOLLEN_PUBLISHER_ADDRESS="\"$publisher\"" "$root/web/page.cpp" "$root"/calendar/*.cpp -o "$work/page"
  echo "$publisher" >"$work/page-publisher"
fi

# The site holds exactly these files, and nothing left from an earlier build.
find "$site" -mindepth 1 -delete
cp "$work/core.js" "$work/core.wasm" "$site/"
cp "$root/web/calendar.js" "$site/"
cp "$root/resources/pollen-calendar.svg" "$site/icon.svg"
cp "$root/resources/pollen-calendar-192.png" "$site/icon-192.png"
cp "$root/resources/pollen-calendar-512.png" "$site/icon-512.png"
cp "$root/resources/pollen-calendar-maskable-512.png" "$site/icon-maskable-512.png"
# The calendar files' stamp: the time of the sources' last commit, so that building the same
# sources again gives the same files (and the offline store keeps its name).
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
rm -rf "$work/calendar"
"$work/page" "$root/web/index.html" "$work" "$stamp"
cp -r "$work/calendar" "$site/"
# One style sheet, the page's own rules first, the layout written from the core after them and
# the narrow layout last, in the page itself: nothing but the page is fetched before the first paint.
cat "$root/web/calendar.css" "$work/layout.css" "$work/narrow.css" >"$work/calendar.css"
python3 "$root/web/inline_style.py" "$work/index.html" "$work/calendar.css" "$site/index.html"
cp "$work/manifest.webmanifest" "$site/"
python3 "$root/web/stamp.py" "$site" >/dev/null
