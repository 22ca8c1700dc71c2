#!/usr/bin/env bash
# The Debian package: its name, control fields and contents, read back with dpkg-deb, and the
# program unpacked from it opening its window under Xvfb.
#   package_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
source "$(dirname "$0")/x11_lib.sh"

out="$e2e_tmp/package"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$e2e_tmp/cpack.log" 2>&1 || { cat "$e2e_tmp/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb="$out/pollen-calendar_1.00_${arch}.deb"
[[ -f "$deb" ]] || fail "no $deb; made: $(ls "$out")"

[[ $(dpkg-deb -f "$deb" Package) == pollen-calendar ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == 1.00 ]] || fail "version"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
# Qt's libraries as the package of the release that holds the very file the program loads
# (Debian 12's libqt6core6 is libqt6core6t64 on Debian 13).
qt_packages=()
for lib in Widgets Gui Core; do
  file=$(ldd "$build/window/pollen-calendar" | awk -v l="libQt6$lib.so" 'index($1, l) == 1 {print $3}')
  [[ -n $file ]] || fail "the program does not load libQt6$lib"
  owner=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | head -n1 | cut -d: -f1)
  [[ $owner == libqt6$(tr '[:upper:]' '[:lower:]' <<<"$lib")6* ]] || fail "libQt6$lib comes from no Qt package: '$owner'"
  qt_packages+=("$owner")
done
for d in fonts-liberation "${qt_packages[@]}" libc6 libstdc++6; do
  grep -qxF -- "$d" <<<"$names" || fail "Depends lacks $d: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == "qt6-translations-l10n, qt6-wayland" ]] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
module="./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pollen-calendar/print.so"
for f in ./usr/bin/pollen-calendar "$module" "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
         "./usr/share/icons/hicolor/32x32/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
         ./usr/share/man/man1/pollen-calendar.1.gz ./usr/share/man/bg/man1/pollen-calendar.1.gz \
         ./usr/share/doc/pollen-calendar/copyright ./usr/share/doc/pollen-calendar/changelog.gz; do
  grep -qx -- "$f" <<<"$contents" || fail "package lacks $f"
done
echo "ok: package fields and contents (Depends: $depends)"

# As a Debian maintainer would check it: no error, warning or info tag, even pedantic ones.
tags=$(lintian -I --pedantic "$deb" 2>/dev/null | grep -E '^[EWIPX]: ' || true)
[[ -z $tags ]] || fail "lintian: $tags"
echo "ok: lintian -I --pedantic reports nothing"

# The Debian files are the package's, in Debian's formats; the plain install's manual pages
# and licence are not in it.
dpkg -x "$deb" "$e2e_tmp/root"
doc="$e2e_tmp/root/usr/share/doc/pollen-calendar"
zcat "$doc/changelog.gz" | head -n1 | grep -qx 'pollen-calendar (1.00) unstable; urgency=medium' ||
  fail "the changelog has no entry for 1.00"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "the copyright file is not machine-readable"
grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names another licence"
for f in ./usr/share/doc/pollen-calendar/LICENSE ./usr/share/man/man1/pollen-calendar.1 ./usr/share/man/bg/man1/pollen-calendar.1; do
  grep -qx -- "$f" <<<"$contents" && fail "the package holds $f of the plain install"
done
echo "ok: the package's copyright and changelog in Debian's formats, and none of the plain install's files"

start_xvfb
[[ $("$e2e_tmp/root/usr/bin/pollen-calendar" --version) == "pollen-calendar 1.00" ]] || fail "--version of the packaged program"
timeout -k 5 60 "$e2e_tmp/root/usr/bin/pollen-calendar" >"$e2e_tmp/run.log" 2>&1 &
runner=$!
e2e_pids+=("$runner")
win=$(wait_window) || fail "the unpacked program opened no window: $(cat "$e2e_tmp/run.log")"
read -r _ _ w h < <(window_geometry "$win")
[[ "$w x $h" == "461 x 345" ]] || fail "unpacked program's window is ${w}x${h}"
echo "ok: the unpacked program opens its window"
# Ctrl+P finds the print module where the package put it, beside the unpacked program.
xdotool windowfocus --sync "$win" key ctrl+p
e2e_wait_others "print preview of the unpacked program" 1 >/dev/null || fail "no print preview: $(cat "$e2e_tmp/run.log")"
program=$(ps -o pid= --ppid "$runner" | head -n1 | tr -d ' ')
grep -qF "$e2e_tmp/root/${module#./}" "/proc/$program/maps" || fail "the preview came from another print module than the package's"
echo "ok: the unpacked program prints through the package's print module"
