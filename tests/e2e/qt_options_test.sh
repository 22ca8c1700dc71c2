#!/usr/bin/env bash
# The command line's copy of Qt's own options, which it lets through for Qt to read, against
# what the Qt in use takes on the X11 platform, under Xvfb: each name is handed to a real
# QApplication as -NAME=V, -NAME V, --NAME V and --NAME=V, and what Qt left of them tells
# whether it takes the name, alone, with the next argument, or also with "=". The names tried
# are the copy's own, every option-like string in Qt's libraries (those the program loads and
# the X11 platform's), and the options Qt's manual names, which short ones the compiler folds
# into code keep out of the strings. Every name Qt takes must stand in the copy, read as Qt
# reads it, and no other; so the copy cannot drift from Qt, nor Qt from it.
#   qt_options_test.sh QT_OPTIONS_PROBE
set -euo pipefail
probe=$1
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

documented="platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle reverse
  session display geometry title icon name visual nograb dograb sync style stylesheet widgetcount qmljsdebugger
  testability"
xcb_plugin="$("$probe" --plugins)/platforms/libqxcb.so"
[[ -f $xcb_plugin ]] || fail "no X11 platform plugin at $xcb_plugin"
libraries=$( (ldd "$probe"; ldd "$xcb_plugin") | awk '$1 ~ /^libQt6/ && $3 ~ /^\// { print $3 }' | sort -u)
[[ $(grep -c . <<<"$libraries") -ge 4 ]] || fail "Qt's libraries not found: $libraries"
from_strings=$(for library in $libraries; do strings -a -n 3 "$library"; done |
  sed -nE 's/^--?([a-z][a-z0-9_]*)=?$/\1/p' | sort -u)
for name in testability stylesheet platform; do # a check that the strings are read at all
  grep -qx "$name" <<<"$from_strings" || fail "Qt's libraries hold no string for -$name: $(echo $libraries)"
done
candidates=$( ("$probe" --ours | cut -d' ' -f1; tr -s ' \n' '\n' <<<"$documented"; echo "$from_strings") | grep . | sort -u)

ours=$("$probe" --ours | sort)
qts=$(for name in $candidates; do timeout -k 2 20 "$probe" "$name" 2>>"$e2e_tmp/probe.log" || echo "$name failed"; done)
grep -q ' failed$' <<<"$qts" && fail "the probe failed: $(grep ' failed$' <<<"$qts" | paste -sd ' '); $(tail -3 "$e2e_tmp/probe.log")"
taken=$(grep -v ' -$' <<<"$qts" | sort)
[[ $taken == "$ours" ]] || fail "the command line's copy of Qt's options (<) is not what Qt takes (>): $(diff <(echo "$ours") <(echo "$taken") | grep '^[<>]' | paste -sd ' ')"
echo "ok: of $(grep -c . <<<"$candidates") names tried, Qt takes the $(grep -c . <<<"$taken") the copy names, each as the copy says: $(paste -sd ' ' <<<"$taken" | sed 's/ next-or-equals/=/g; s/ next/ VALUE/g; s/ none//g')"
