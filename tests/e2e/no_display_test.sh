#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line and exits with 1,
# even when Qt is told to make every warning fatal.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/x11_lib.sh"
err=$e2e_tmp/err
locales=$e2e_tmp/locales
mkdir -p "$locales"

# A display nobody serves: not one without a socket file, which an X server in another mount
# namespace may still answer on its abstract socket, but one that a connection proves dead.
unused=""
for n in $(seq 99 199); do
  if ! timeout -k 2 5 xdpyinfo -display ":$n" >/dev/null 2>&1; then unused=$n; break; fi
done
[[ -n $unused ]] || fail "every display from :99 to :199 answers"

check() { # DESCRIPTION, then the environment changes for the run
  check_says 'pollen-calendar: cannot open a display' "$@"
}
check_says() { # THE LINE'S BEGINNING, DESCRIPTION, then the environment changes for the run
  local says=$1 what=$2 status=0; shift 2
  env "$@" timeout -k 5 30 "$program" 2>"$err" >/dev/null </dev/null || status=$?
  [[ $status -eq 1 ]] || fail "$what: exit status $status, expected 1 ($(cat "$err"))"
  [[ $(wc -l <"$err") -eq 1 ]] || fail "$what: expected one line on standard error, got: $(cat "$err")"
  [[ $(cat "$err") == "$says"* ]] || fail "$what: unclear message: $(cat "$err")"
  echo "ok: $what: $(cat "$err")"
}

check "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check "a display nobody serves (:$unused)" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$unused"
check "xcb asked for, no display" -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
check "no DISPLAY, warnings fatal" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_FATAL_WARNINGS=1
check "a display nobody serves, warnings fatal" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$unused" QT_FATAL_WARNINGS=1

# A platform Qt has no plugin for: the one line names what Qt found wrong first. Qt makes no
# warning fatal where QT_FATAL_WARNINGS is empty or 0, so neither may change that line.
no_plugin='pollen-calendar: cannot reach the window system: Could not find the Qt platform plugin "nonexistent"'
check_says "$no_plugin" "no such platform plugin" -u QT_FATAL_WARNINGS QT_QPA_PLATFORM=nonexistent
check_says "$no_plugin" "no such platform plugin, QT_FATAL_WARNINGS empty" QT_FATAL_WARNINGS= QT_QPA_PLATFORM=nonexistent
check_says "$no_plugin" "no such platform plugin, QT_FATAL_WARNINGS=0" QT_FATAL_WARNINGS=0 QT_QPA_PLATFORM=nonexistent

# Under a Bulgarian locale the line is Bulgarian; Qt's own words in it stay as Qt gave them. The
# locale is built for the test alone: a fresh system may have none but C.UTF-8, and under a
# locale it lacks, Qt's first words would be about that.
localedef -i bg_BG -f UTF-8 "$locales/bg_BG.UTF-8" >"$err" 2>&1 || fail "cannot build the bg_BG.UTF-8 locale: $(tail -n 3 "$err")"
export LOCPATH=$locales
# Each variable is named as one, with its value or that it has none.
advice='; стартирайте програмата от графична работна среда'
check_says "pollen-calendar: не може да се отвори дисплей (променливата DISPLAY не е зададена, променливата WAYLAND_DISPLAY не е зададена)$advice" \
  "no DISPLAY, in Bulgarian" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG=bg_BG.UTF-8
check_says "pollen-calendar: не може да се отвори дисплей (променливата DISPLAY е „:$unused“, променливата WAYLAND_DISPLAY не е зададена)$advice" \
  "a display nobody serves, in Bulgarian" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES \
  LANG=bg_BG.UTF-8 DISPLAY=":$unused"
check_says 'pollen-calendar: няма връзка с графичната система: Could not find the Qt platform plugin "nonexistent"' \
  "no such platform plugin, in Bulgarian" -u QT_FATAL_WARNINGS -u LC_MESSAGES LC_ALL=bg_BG.UTF-8 QT_QPA_PLATFORM=nonexistent
