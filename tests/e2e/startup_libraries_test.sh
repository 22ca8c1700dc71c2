#!/usr/bin/env bash
# What the program holds once its first frame is drawn, read from the files it has mapped:
# neither Qt's print support nor Qt's translation, which nothing in that frame uses. Ctrl+P
# then brings both: the print module with Qt's print support, and the translation for the
# preview's own texts. The preview closes and the window goes on.
#   startup_libraries_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/x11_lib.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= CUPS_SERVER="$e2e_tmp/no-print-server"

translation=/usr/share/qt6/translations/qtbase_bg.qm
[[ -r $translation ]] || translation=$(find /usr/share/qt6/translations -name qtbase_bg.qm 2>/dev/null | head -n1)
[[ -r $translation ]] || fail "no qtbase_bg.qm (qt6-translations-l10n) on this machine"

start_program_at '' 90 "$program"
runner=$app
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
pid=$(ps -o pid= --ppid "$runner" | head -n1 | tr -d ' ')
[[ -n $pid ]] || fail "the program's process is not under its timeout"
# The first frame is drawn well within this.
sleep 1

mapped() { awk 'NF >= 6 { print $6 }' "/proc/$pid/maps" | sort -u; }

# when | what | the pattern of its mapped file | mapped (yes/no)
cases=$(cat <<'TABLE'
at start | Qt's print support | /libQt6PrintSupport\.so | no
at start | the print module | /pollen-calendar/print\.so$ | no
at start | a translation | \.qm$ | no
in the preview | Qt's print support | /libQt6PrintSupport\.so | yes
in the preview | the print module | /pollen-calendar/print\.so$ | yes
in the preview | Qt's Bulgarian | /qtbase_bg\.qm$ | yes
TABLE
)
check_mapped() { # WHEN
  local files when what pattern want
  files=$(mapped)
  while IFS='|' read -r when what pattern want; do
    when=$(trim "$when") what=$(trim "$what") pattern=$(trim "$pattern") want=$(trim "$want")
    [[ $when == "$1" ]] || continue
    if grep -qE -- "$pattern" <<<"$files"; then
      [[ $want == yes ]] || fail "$when the program maps $what: $(grep -E -- "$pattern" <<<"$files" | tr '\n' ' ')"
    else
      [[ $want == no ]] || fail "$when the program has not mapped $what"
    fi
    echo "ok: $when, $what $([[ $want == yes ]] && echo mapped || echo not mapped)"
  done <<<"$cases"
}

check_mapped "at start"

xdotool windowfocus --sync "$win"
xdotool key ctrl+p
preview=$(e2e_wait_others "print preview after Ctrl+P" 1)
check_mapped "in the preview"

xdotool windowfocus --sync "$preview"
xdotool key Escape
e2e_wait_others_count 0 "the preview did not close on Escape"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the preview"
e2e_close_program "$runner" "$win"
echo "ok: the preview closed and the program ended on Ctrl+Q"
