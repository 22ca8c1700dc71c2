#!/usr/bin/env bash
# The calendar with the real Orca screen reader, as a blind user meets it: Xvfb, a window
# manager, a private D-Bus session with the accessibility bus, an Orca of the test's own
# writing what it speaks to its debug log and speech-dispatcher writing each utterance to a
# file, set up by orca_lib.sh, which the web edition's Orca test shares. Keys are sent with
# xdotool; every wait is bounded. The program's clock stands at 20 April, so that "today" is
# known.
#   orca_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$0")
source "$here/x11_lib.sh"
source "$here/orca_lib.sh"
start_desktop_with_orca

since=$(count)
start_program_on_20_april "$program" 150
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
# Heard since the start, not since the window was found: on a slow machine Orca has spoken of
# the focus before then.
start_text="Основна причина за поява и обостряне на сенната хрема"
heard "$since" "$start_text" ||
  fail "at start, the text has the focus: Orca did not say '$start_text'; it said: $(since_ "$since" | tr '\n' '|')"
echo "ok: at start, the text has the focus: $(since_ "$since" | tr '\n' '|')"
sleep 3 # Orca settles on the focused text before its flat review starts from it
# Flat review, Orca's keypad: the current line, then the next.
step "flat review, the first line" KP_Up "Основна причина за поява и обостряне на сенната хрема"
step "flat review, the second line" KP_Prior "сезонен алергичен ринит" "е полена от растенията"
step "Tab into the list" Tab "Растения"
step "Down: the first plant and its season" Down "Амброзия" \
  "Сезон от шестнадесети юли до тридесети ноември, пик от шестнадесети август до петнадесети септември, днес няма активност."
step "Down: the second plant" Down "Брезови" \
  "Сезон от шестнадесети февруари до тридесети юни, пик през целия април, днес силна активност."
step "Down: oak, its days as ordinals" Down "Дъб" \
  "Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май, днес силна активност."
step "End: the last plant" End "Ясен" \
  "Сезон от шестнадесети март до тридесети април, пик от първи до петнадесети април, днес умерена активност."
step "Shift+Tab back to the text" shift+Tab "Основна причина за поява и обостряне на сенната хрема"
since=$(count)
step "Tab back: the selected plant" Tab "Растения" "Ясен"

utterances=$(spoken)
# The letters arrive as they were sent, not recoded into question marks.
! grep -qF '?' <<<"$utterances" || fail "Orca's words did not arrive as UTF-8: $(grep -F '?' <<<"$utterances" | head -3)"
# The voice reads symbols by their Bulgarian names, as on a Bulgarian desktop: the caption's
# own parenthesis and dash, which it keeps, are heard as words. So a symbol in the calendar's
# own words would be heard too.
grep -qE 'скоба|тире' <<<"$utterances" || fail "no symbol was read by its Bulgarian name, even in the caption: $utterances"
# None of what the calendar composes holds a symbol, nor a symbol's name: "-", "–", "(", ")",
# quotes, ":", "/", ";". The fixed captions keep their punctuation and are left out.
calendar=$(grep -E 'Сезон|сезон|пик|[Дд]нес|от [^ ]+ до|половина|Растения|Амброзия|Брезови|Дъб|Ясен' <<<"$utterances" |
  grep -vF 'сезонен алергичен ринит' || true)
[[ -n $calendar ]] || fail "nothing of the calendar's own words was heard"
! grep -qE '[-–():/;„“]' <<<"$calendar" || fail "a symbol in what Orca read: $(grep -E '[-–():/;„“]' <<<"$calendar")"
for symbol in тире скоба кавички двоеточие "наклонена черта" "точка и запетая" dash colon slash semicolon paren quote; do
  ! grep -qiF -- "$symbol" <<<"$calendar" || fail "Orca read a symbol aloud: $(grep -iF -- "$symbol" <<<"$calendar")"
done
echo "ok: no symbol read aloud in $(wc -l <<<"$calendar") of the calendar's $(wc -l <<<"$utterances") utterances"
e2e_close_program "$app" "$win"
