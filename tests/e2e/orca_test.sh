#!/usr/bin/env bash
# The calendar with the real Orca screen reader, as a blind user meets it: Xvfb, a window
# manager, a private D-Bus session with the accessibility bus, Orca writing what it speaks to
# its debug log and speech-dispatcher writing each utterance to a file. Keys are sent with
# xdotool; every wait is bounded. The program's clock stands at 20 April, so that "today" is
# known.
#   orca_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$0")
e2e_session_bus=yes
source "$here/x11_lib.sh"

log="$e2e_tmp/orca.log"
start_xvfb
openbox >"$e2e_tmp/openbox.log" 2>&1 &
e2e_pids+=($!)
start_atspi_bus
sleep 1
# A home of Orca's own, so that no settings of the machine's user count, and the locale most
# machines have.
export HOME="$e2e_tmp/home" LANG=C.UTF-8
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
unset LANGUAGE LC_ALL
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules"
# Speech Dispatcher, which Orca speaks through, with a voice that writes each utterance to a
# file as it comes (Orca's own log is written in bursts), and ALSA's null device for the sound
# card there is none of.
utterances="$e2e_tmp/utterances.txt"
touch "$utterances"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
printf '%s\n' 'AudioOutputMethod "alsa"' 'AddModule "file" "sd_generic" "file.conf"' 'DefaultModule file' \
  >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
printf '%s\n' "GenericExecuteSynth \"echo \\'\$DATA\\' >>$utterances\"" \
  'GenericLanguage "en" "en" "utf-8"' 'GenericLanguage "bg" "bg" "utf-8"' \
  'AddVoice "en" "MALE1" "en"' 'AddVoice "bg" "MALE1" "bg"' >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf"
speech-dispatcher --run-single --timeout 0 >"$e2e_tmp/speechd.log" 2>&1 &
e2e_pids+=($!)
for i in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] && break; sleep 0.2; done
[[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] || fail "speech-dispatcher did not start: $(cat "$e2e_tmp/speechd.log")"
# As a desktop session does when its user turns the screen reader on.
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
orca --debug-file="$log" >"$e2e_tmp/orca.out" 2>&1 &
e2e_pids+=($!)

# What Orca has spoken, one utterance a line.
spoken() { cat "$utterances"; }
# Waits up to 15 s until Orca has said TEXT (a whole utterance) after utterance number SINCE.
heard() { # SINCE TEXT
  local since=$1 text=$2 i
  for i in $(seq 75); do
    spoken | tail -n +$(( since + 1 )) | grep -qxF -- "$text" && return 0
    sleep 0.2
  done
  return 1
}
count() { spoken | wc -l; }
step() { # DESCRIPTION KEYS EXPECTED...
  local what=$1 keys=$2 since text
  shift 2
  since=$(count)
  # shellcheck disable=SC2086 # the keys are words
  [[ -n $keys ]] && xdotool key $keys
  for text in "$@"; do
    heard "$since" "$text" || fail "$what: Orca did not say '$text'; it said: $(spoken | tail -n +$(( since + 1 )) | tr '\n' '|')"
  done
  echo "ok: $what: $(spoken | tail -n +$(( since + 1 )) | tr '\n' '|')"
}

# Orca is up once it loads its settings; it speaks when there is something to speak about.
for i in $(seq 100); do grep -q 'ORCA: Loading User Settings' "$log" 2>/dev/null && break; sleep 0.2; done
grep -q 'ORCA: Loading User Settings' "$log" 2>/dev/null || fail "Orca did not start: $(tail -3 "$e2e_tmp/orca.out")"
sleep 2

since=$(count)
# Qt answers on the accessibility bus from its first moment, as it does when it starts under
# a running screen reader, rather than only once it notices one.
FAKETIME_DONT_FAKE_MONOTONIC=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout -k 5 150 faketime '2026-04-20 12:00:00' \
  "$program" >"$e2e_tmp/out.log" 2>&1 &
e2e_pids+=($!)
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
step "at start, the text has the focus" "" "Основна причина за поява и обостряне на сенната хрема."
sleep 3 # Orca settles on the focused text before its flat review starts from it
# Flat review, Orca's keypad: the current line, then the next; each line once, in order.
step "flat review, the first line" KP_Up "Основна причина за поява и обостряне на сенната хрема"
step "flat review, the second line" KP_Prior "(сезонен алергичен ринит) е полена от растенията -"
step "Tab into the list" Tab "Растения."
step "Down: the first plant and its season" Down "Амброзия." \
  "активен от 16 юли до 30 ноември, най-силно от 16 август до 15 септември, днес няма активност."
step "Down: the second plant" Down "Брезови." \
  "активен от 16 февруари до 30 юни, най-силно от 1 април до 30 април, днес силно."
step "End: the last plant" End "Ясен." "активен от 16 март до 30 април, най-силно от 1 април до 15 април, днес умерено."
step "Shift+Tab back to the text" shift+Tab "Основна причина за поява и обостряне на сенната хрема."
step "Tab back: the selected plant" Tab "Растения." "Ясен."

# No symbol is read aloud: none of the calendar's words carries a dash, a colon or a slash,
# nor Orca's names for them.
utterances=$(spoken)
for symbol in тире двоеточие "наклонена черта" dash colon slash; do
  ! grep -qiF -- "$symbol" <<<"$utterances" || fail "Orca read a symbol aloud: $(grep -iF -- "$symbol" <<<"$utterances")"
done
calendar=$(grep -E 'активен|Днес|от [0-9]+ до' <<<"$utterances" || true)
! grep -qE '[–:/;]' <<<"$calendar" || fail "a symbol in what Orca read: $(grep -E '[–:/;]' <<<"$calendar")"
echo "ok: no symbol read aloud in $(wc -l <<<"$utterances") utterances"
