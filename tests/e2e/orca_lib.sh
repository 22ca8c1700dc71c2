# Shared by the tests that listen to the real Orca (sourced after x11_lib.sh, which gives the
# test a session bus of its own): a desktop of the test's own with the accessibility bus, an
# Orca of the test's own writing what it speaks to its debug log, speech-dispatcher writing each
# utterance to a file, under a Bulgarian locale; and the helpers that wait for what Orca says.
#   start_desktop_with_orca
# (with openbox_config naming a configuration of the window manager's, where the test wants
# other than its defaults) leaves Orca started and loaded, its log in $log, the utterances in
# $utterances.

# Orca runs once per user: it will not start while another Orca of the same user runs, and
# with --replace it kills the others; it finds them by name among the user's processes. So
# this test's Orca runs in a process namespace of its own (a user namespace besides, mapping
# the user to itself, where the test is not run by root), in which it sees no other Orca, nor
# does the user's Orca matter to it. Everything else it meets is the test's own too: the
# session bus and accessibility bus, the home, the runtime folder, the display.
orca_alone=(unshare --pid --fork --mount-proc --kill-child)
(( $(id -u) == 0 )) || orca_alone+=(--map-current-user)

start_desktop_with_orca() {
  "${orca_alone[@]}" true 2>"$e2e_tmp/unshare.log" ||
    fail "cannot give Orca a process namespace of its own: $(cat "$e2e_tmp/unshare.log")"

  log="$e2e_tmp/orca.log"
  start_xvfb
  openbox ${openbox_config:+--config-file "$openbox_config"} >"$e2e_tmp/openbox.log" 2>&1 &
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
  # The shell itself stays in C.UTF-8, by a variable of its own that no program it starts gets:
  # bash does not read the LOCPATH it exports, so its own locale would be the machine's bg_BG
  # where one is installed (numbers written with a decimal comma) and C elsewhere.
  LC_ALL=C.UTF-8
  export -n LC_ALL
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
    # The module cuts a text longer than its chunk length at that many bytes, which splits a
    # two-byte Cyrillic letter in half; a long paragraph read aloud then arrives as bytes that
    # are no UTF-8. Cut at sentences only.
    printf '%s\n' 'GenericMaxChunkLength 100000'
    for code in bg bg-BG bg-bg bg_BG en en-US en-us en-GB en_US; do
      printf 'GenericLanguage "%s" "%s" "utf-8"\n' "$code" "${code:0:2}"
      printf 'AddVoice "%s" "MALE1" "%s"\n' "$code" "${code:0:2}"
    done
  } >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf"
  speech-dispatcher --run-single --timeout 0 >"$e2e_tmp/speechd.log" 2>&1 &
  e2e_pids+=($!)
  # Up to 30 s: on a busy machine it has been seen to take more than 10.
  local end=$(( SECONDS + 30 )) i
  until [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] || (( SECONDS >= end )); do sleep 0.2; done
  [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] || fail "speech-dispatcher did not start: $(cat "$e2e_tmp/speechd.log")"
  # As a desktop session does when its user turns the screen reader on.
  gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
  "${orca_alone[@]}" orca --debug-file="$log" >"$e2e_tmp/orca.out" 2>&1 &
  e2e_pids+=($!)

  # Orca is up once it loads its settings; it speaks when there is something to speak about.
  for i in $(seq 100); do grep -q 'ORCA: Loading User Settings' "$log" 2>/dev/null && break; sleep 0.2; done
  grep -q 'ORCA: Loading User Settings' "$log" 2>/dev/null || fail "Orca did not start: $(tail -3 "$e2e_tmp/orca.out")"
  sleep 2
}

# What Orca has spoken, one utterance a line.
spoken() { cat "$utterances"; }
since_() { spoken | tail -n +$(( $1 + 1 )); }
# Waits up to 30 s until Orca has said TEXT after utterance number SINCE: by meaning, not by
# one Orca's wording, so TEXT may stand inside an utterance or run across two (a voice is given
# a long text a sentence at a time). On a busy machine Orca has been seen to take more than 15 s
# to speak of a window that has just appeared. A test that waits on a slower start gives more.
heard() { # SINCE TEXT [SECONDS]
  local since=$1 text=$2 end=$(( SECONDS + ${3:-30} ))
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
