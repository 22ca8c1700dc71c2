#!/usr/bin/env bash
# The calendar with the real Orca screen reader, as a blind user meets it: Xvfb, a window
# manager, a private D-Bus session with the accessibility bus, an Orca of the test's own
# writing what it speaks to its debug log and speech-dispatcher writing each utterance to a
# file. Keys are sent with xdotool; every wait is bounded. The program's clock stands at 20 April, so that "today" is
# known.
#   orca_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$0")
e2e_session_bus=yes
source "$here/x11_lib.sh"

# Orca runs once per user: it will not start while another Orca of the same user runs, and
# with --replace it kills the others; it finds them by name among the user's processes. So
# this test's Orca runs in a process namespace of its own (a user namespace besides, mapping
# the user to itself, where the test is not run by root), in which it sees no other Orca, nor
# does the user's Orca matter to it. Everything else it meets is the test's own too: the
# session bus and accessibility bus, the home, the runtime folder, the display.
orca_alone=(unshare --pid --fork --mount-proc --kill-child)
(( $(id -u) == 0 )) || orca_alone+=(--map-current-user)
"${orca_alone[@]}" true 2>"$e2e_tmp/unshare.log" ||
  fail "cannot give Orca a process namespace of its own: $(cat "$e2e_tmp/unshare.log")"

log="$e2e_tmp/orca.log"
start_xvfb
openbox >"$e2e_tmp/openbox.log" 2>&1 &
e2e_pids+=($!)
start_atspi_bus
sleep 1
# A home of Orca's own, so that no settings of the machine's user count, and the locale of a
# Bulgarian desktop, bg_BG.UTF-8, built for this test alone from the C library's sources into
# a private LOCPATH: the machine's own locales stay as they are.
export HOME="$e2e_tmp/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
unset LANGUAGE LC_ALL
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$e2e_tmp/locale"
localedef -i bg_BG -f UTF-8 "$e2e_tmp/locale/bg_BG.UTF-8" >"$e2e_tmp/localedef.log" 2>&1 ||
  fail "cannot build the bg_BG.UTF-8 locale: $(tail -3 "$e2e_tmp/localedef.log")"
export LOCPATH="$e2e_tmp/locale" LANG=bg_BG.UTF-8
[[ $(LC_ALL=bg_BG.UTF-8 locale charmap 2>/dev/null) == UTF-8 ]] || fail "the bg_BG.UTF-8 locale does not load"
# Speech Dispatcher, which Orca speaks through, in Bulgarian, with a voice that writes each
# utterance to a file as it comes (Orca's own log is written in bursts), and ALSA's null device
# for the sound card there is none of. Its symbol tables are those of a desktop: under
# Bulgarian "-" is read "тире", ":" "двоеточие". The voice takes its text as UTF-8 under every
# name Orca may give the language; one it does not know would be recoded to Latin-1, every
# Cyrillic letter a "?".
utterances="$e2e_tmp/utterances.txt"
touch "$utterances"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
printf '%s\n' 'AudioOutputMethod "alsa"' 'AddModule "file" "sd_generic" "file.conf"' 'DefaultModule file' \
  'DefaultLanguage "bg"' 'SymbolsPreproc "char"' 'SymbolsPreprocFile "gender-neutral.dic"' \
  'SymbolsPreprocFile "font-variants.dic"' 'SymbolsPreprocFile "symbols.dic"' 'SymbolsPreprocFile "emojis.dic"' \
  'SymbolsPreprocFile "orca.dic"' 'SymbolsPreprocFile "orca-chars.dic"' \
  >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
{
  printf '%s\n' "GenericExecuteSynth \"echo \\'\$DATA\\' >>$utterances\"" 'GenericRecodeFallback "?"'
  for code in bg bg-BG bg-bg bg_BG en en-US en-us en-GB en_US; do
    printf 'GenericLanguage "%s" "%s" "utf-8"\n' "$code" "${code:0:2}"
    printf 'AddVoice "%s" "MALE1" "%s"\n' "$code" "${code:0:2}"
  done
} >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf"
speech-dispatcher --run-single --timeout 0 >"$e2e_tmp/speechd.log" 2>&1 &
e2e_pids+=($!)
# Up to 30 s: on a busy machine it has been seen to take more than 10.
end=$(( SECONDS + 30 ))
until [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] || (( SECONDS >= end )); do sleep 0.2; done
[[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] || fail "speech-dispatcher did not start: $(cat "$e2e_tmp/speechd.log")"
# As a desktop session does when its user turns the screen reader on.
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
"${orca_alone[@]}" orca --debug-file="$log" >"$e2e_tmp/orca.out" 2>&1 &
e2e_pids+=($!)

# What Orca has spoken, one utterance a line.
spoken() { cat "$utterances"; }
since_() { spoken | tail -n +$(( $1 + 1 )); }
# Waits up to 30 s until Orca has said TEXT after utterance number SINCE: by meaning, not by
# one Orca's wording, so TEXT may stand inside an utterance or run across two (a voice is given
# a long text a sentence at a time). On a busy machine Orca has been seen to take more than 15 s
# to speak of a window that has just appeared.
heard() { # SINCE TEXT
  local since=$1 text=$2 end=$(( SECONDS + 30 ))
  until since_ "$since" | tr '\n' ' ' | grep -qF -- "$text"; do
    (( SECONDS < end )) || return 1
    sleep 0.2
  done
}
count() { spoken | wc -l; }
step() { # DESCRIPTION KEYS EXPECTED...
  local what=$1 keys=$2 since text
  shift 2
  since=$(count)
  # shellcheck disable=SC2086 # the keys are words
  [[ -n $keys ]] && xdotool key $keys
  for text in "$@"; do
    heard "$since" "$text" || fail "$what: Orca did not say '$text'; it said: $(since_ "$since" | tr '\n' '|')"
  done
  echo "ok: $what: $(since_ "$since" | tr '\n' '|')"
}

# Orca is up once it loads its settings; it speaks when there is something to speak about.
for i in $(seq 100); do grep -q 'ORCA: Loading User Settings' "$log" 2>/dev/null && break; sleep 0.2; done
grep -q 'ORCA: Loading User Settings' "$log" 2>/dev/null || fail "Orca did not start: $(tail -3 "$e2e_tmp/orca.out")"
sleep 2

since=$(count)
start_program_on_20_april "$program" 150
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
step "at start, the text has the focus" "" "Основна причина за поява и обостряне на сенната хрема"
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
