#!/usr/bin/env bash
# The strip as a screen reader hears it: the running program's accessible tree, read over
# AT-SPI in a private D-Bus session, after a plant is chosen with the mouse and keyboard.
#   atspi_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$0")
source "$here/x11_lib.sh"

start_xvfb
start_atspi_bus
start_program_on_20_april "$program" 100
win=$(wait_window) || fail "no window"
read -r wx wy _ _ < <(window_geometry "$win")

tree() { "${POLLEN_PYTHON:?a python3 with pyatspi, which CMake passes}" "$here/accessible_tree.py" pollen-calendar; }
cells() { awk -F'\t' '$1 == "image" && $2 ~ /^от [^ ]+ /' <<<"$1"; }

before=$(cells "$(tree)")
(( $(wc -l <<<"$before") == 24 )) || fail "expected 24 cells on the bus, found: $before"
grep -qP '^image\tот първи до петнадесети април\tпърва половина на април$' <<<"$before" || fail "no April image before a selection: $before"

# Амброзия by mouse, then two steps down to Дъб.
xdotool mousemove "$(first_plant_x 40)" "$(first_plant_y)" click 1
xdotool key Down Down
for attempt in $(seq 20); do
  sleep 0.5
  whole=$(tree)
  after=$(cells "$whole")
  (( $(grep -c ', Дъб, ' <<<"$after") == 24 )) && break
done
sed -n '6,12p' <<<"$after"
(( $(grep -c ', Дъб, ' <<<"$after") == 24 )) || fail "cells do not all name oak: $after"
for expected in 'от първи до петнадесети април, Дъб, умерено' 'от шестнадесети до тридесети април, днес, Дъб, силно' \
                'от шестнадесети до тридесет и първи май, Дъб, слабо' 'от първи до петнадесети януари, Дъб, няма активност' \
                'от шестнадесети февруари до края на месеца, Дъб, няма активност'; do
  grep -qF -- "	$expected	" <<<"$after" || fail "no cell named '$expected'"
done
! grep -qE '[0-9]' <<<"$after" || fail "a cell says a day as a number: $(grep -E '[0-9]' <<<"$after" | head -3)"
grep -qP '\tРастения\t' <<<"$whole" || fail "the plant list has no name on the bus"
# Today in words, a half-month's plants, a plant's season.
grep -qP '^image\tДнес е двадесети април, втората половина на месеца\.\t$' <<<"$whole" || fail "today is not said in words, or its tooltip is read besides"
grep -qF $'\tпърва половина на април\tОт първи до петнадесети април. Силна активност при Брезови и Ясен. Умерена активност при Дъб.' <<<"$whole" ||
  fail "the header of the first half of April does not name its plants"
grep -qF $'\tДъб\tСезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май, днес силна активност.' <<<"$whole" ||
  fail "oak does not tell its season: $(grep -F 'Дъб' <<<"$whole" | head -3)"
grep -qP '\tСилно\t' <<<"$whole" || fail "the legend is not on the bus"
echo "ok: a screen reader hears the strip"
e2e_close_program "$app" "$win"
