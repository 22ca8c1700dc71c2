#!/usr/bin/env bash
# The command line every Linux program answers, as one table of cases: each is run with a
# bound, and its exit status and first line, or the window it opens, are compared exactly.
#   command_line_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/x11_lib.sh"
start_xvfb
# A style sheet that changes nothing, for -stylesheet to read.
: >"$e2e_tmp/plain.qss"

# description | environment (- for none) | arguments, as shell words ("" an empty one) | status |
# what: stdout, stderr or window | first line
cases=$(cat <<'TABLE'
--version | - | --version | 0 | stdout | pollen-calendar 1.00
-v | - | -v | 0 | stdout | pollen-calendar 1.00
--help | - | --help | 0 | stdout | Usage: pollen-calendar [options]
--version with no display | -u DISPLAY -u WAYLAND_DISPLAY | --version | 0 | stdout | pollen-calendar 1.00
--help with no display | -u DISPLAY -u WAYLAND_DISPLAY | --help | 0 | stdout | Usage: pollen-calendar [options]
an unknown option | - | --frobnicate | 2 | stderr | pollen-calendar: unknown option '--frobnicate'; see 'pollen-calendar --help'
an unknown option with a value | - | --frobnicate=3 | 2 | stderr | pollen-calendar: unknown option '--frobnicate=3'; see 'pollen-calendar --help'
the first of two unknown options | - | --frobnicate --twiddle | 2 | stderr | pollen-calendar: unknown option '--frobnicate'; see 'pollen-calendar --help'
the first of two flags with values | - | --help=1 -v=2 | 2 | stderr | pollen-calendar: option '--help' takes no value; see 'pollen-calendar --help'
the first of two arguments | - | calendar.txt other.txt | 2 | stderr | pollen-calendar: unexpected argument 'calendar.txt'; see 'pollen-calendar --help'
the first of two Qt options joined with = | - | -display=:0 -platform=xcb | 2 | stderr | pollen-calendar: Qt takes the value of -display as the next argument: '-display :0', not '-display=:0'; see 'pollen-calendar --help'
an unknown short option | -u DISPLAY | -x | 2 | stderr | pollen-calendar: unknown option '-x'; see 'pollen-calendar --help'
an empty argument | - | "" | 2 | stderr | pollen-calendar: unexpected argument ''; see 'pollen-calendar --help'
an empty argument after others | - | -style fusion "" | 2 | stderr | pollen-calendar: unexpected argument ''; see 'pollen-calendar --help'
an empty argument after -- | - | -- "" | 2 | stderr | pollen-calendar: unexpected argument ''; see 'pollen-calendar --help'
an empty argument with no display | -u DISPLAY -u WAYLAND_DISPLAY | "" | 2 | stderr | pollen-calendar: unexpected argument ''; see 'pollen-calendar --help'
two dashes with no name | - | --=x | 2 | stderr | pollen-calendar: unknown option '--=x'; see 'pollen-calendar --help'
one dash with no name | - | -=x | 2 | stderr | pollen-calendar: unknown option '-=x'; see 'pollen-calendar --help'
no name, no value | -u DISPLAY -u WAYLAND_DISPLAY | --= | 2 | stderr | pollen-calendar: unknown option '--='; see 'pollen-calendar --help'
an argument it does not take | - | calendar.txt | 2 | stderr | pollen-calendar: unexpected argument 'calendar.txt'; see 'pollen-calendar --help'
a lone dash, which names standard input, is an argument | - | - | 2 | stderr | pollen-calendar: unexpected argument '-'; see 'pollen-calendar --help'
a Qt option without its value | - | -style | 2 | stderr | pollen-calendar: missing value after '-style'; see 'pollen-calendar --help'
a Qt option | - | -style fusion | 0 | window | 461x345
a Qt option with = | - | -style=fusion -reverse | 0 | window | 461x345
-stylesheet with = | - | -stylesheet="$e2e_tmp/plain.qss" | 0 | window | 461x345
-stylesheet with its value next | - | -stylesheet "$e2e_tmp/plain.qss" | 0 | window | 461x345
-platform with its value next | - | -platform xcb | 0 | window | 461x345
-platform with = | - | -platform=offscreen | 2 | stderr | pollen-calendar: Qt takes the value of -platform as the next argument: '-platform offscreen', not '-platform=offscreen'; see 'pollen-calendar --help'
--platform with = | -u DISPLAY | --platform=xcb | 2 | stderr | pollen-calendar: Qt takes the value of -platform as the next argument: '-platform xcb', not '--platform=xcb'; see 'pollen-calendar --help'
-title with a value like an option | - | -title -platform=xcb | 0 | window | 461x345
-- alone, the end of the options | - | -- | 0 | window | 461x345
an option after -- is an argument | - | -- --version | 2 | stderr | pollen-calendar: unexpected argument '--version'; see 'pollen-calendar --help'
a Qt option with = after -- is an argument | - | -- -platform=xcb | 2 | stderr | pollen-calendar: unexpected argument '-platform=xcb'; see 'pollen-calendar --help'
a file after -- | - | -style fusion -- calendar.txt | 2 | stderr | pollen-calendar: unexpected argument 'calendar.txt'; see 'pollen-calendar --help'
-- as the value of a Qt option | - | -title -- | 0 | window | 461x345
--version before -- | - | --version -- | 0 | stdout | pollen-calendar 1.00
no arguments | - | | 0 | window | 461x345
a flag with a value | - | --help=all | 2 | stderr | pollen-calendar: option '--help' takes no value; see 'pollen-calendar --help'
a flag with an empty value | - | --version= | 2 | stderr | pollen-calendar: option '--version' takes no value; see 'pollen-calendar --help'
a Qt flag with a value | - | -reverse=1 | 2 | stderr | pollen-calendar: option '-reverse' takes no value; see 'pollen-calendar --help'
--help under LANG=bg | -u LC_ALL -u LC_MESSAGES LANG=bg_BG.UTF-8 | --help | 0 | stdout | Употреба: pollen-calendar [опции]
--help under LC_MESSAGES=bg | -u LC_ALL LC_MESSAGES=bg_BG.UTF-8 LANG=en_US.UTF-8 | --help | 0 | stdout | Употреба: pollen-calendar [опции]
--help under LC_ALL=bg | LC_ALL=bg_BG.UTF-8 LC_MESSAGES=C LANG=C | -h | 0 | stdout | Употреба: pollen-calendar [опции]
--help, LC_ALL before LANG=bg | LC_ALL=C.UTF-8 LANG=bg_BG.UTF-8 | --help | 0 | stdout | Usage: pollen-calendar [options]
--help, LC_MESSAGES before LANG=bg | -u LC_ALL LC_MESSAGES=en_GB.UTF-8 LANG=bg_BG.UTF-8 | --help | 0 | stdout | Usage: pollen-calendar [options]
--help, empty ones passed over | LC_ALL= LC_MESSAGES= LANG=bg_BG | --help | 0 | stdout | Употреба: pollen-calendar [опции]
--help, LANGUAGE=bg alone | -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=bg | --help | 0 | stdout | Usage: pollen-calendar [options]
--version under bg | -u LC_ALL LANG=bg_BG.UTF-8 | --version | 0 | stdout | pollen-calendar 1.00
an unknown option under bg | -u LC_ALL LANG=bg_BG.UTF-8 | --frobnicate | 2 | stderr | pollen-calendar: непозната опция „--frobnicate“; вижте „pollen-calendar --help“
an unknown short option under bg | -u LC_ALL LANG=bg_BG.UTF-8 | -x | 2 | stderr | pollen-calendar: непозната опция „-x“; вижте „pollen-calendar --help“
an empty argument under bg | -u LC_ALL LANG=bg_BG.UTF-8 | "" | 2 | stderr | pollen-calendar: неочакван аргумент „“; вижте „pollen-calendar --help“
an empty argument with no display under bg | -u LC_ALL -u DISPLAY -u WAYLAND_DISPLAY LANG=bg_BG.UTF-8 | "" | 2 | stderr | pollen-calendar: неочакван аргумент „“; вижте „pollen-calendar --help“
two dashes with no name under bg | -u LC_ALL LANG=bg_BG.UTF-8 | --=x | 2 | stderr | pollen-calendar: непозната опция „--=x“; вижте „pollen-calendar --help“
one dash with no name under bg | -u LC_ALL LANG=bg_BG.UTF-8 | -=x | 2 | stderr | pollen-calendar: непозната опция „-=x“; вижте „pollen-calendar --help“
an argument under bg | -u LC_ALL LANG=bg_BG.UTF-8 | calendar.txt | 2 | stderr | pollen-calendar: неочакван аргумент „calendar.txt“; вижте „pollen-calendar --help“
a missing value under bg | -u LC_ALL LANG=bg_BG.UTF-8 | -style | 2 | stderr | pollen-calendar: липсва стойност след „-style“; вижте „pollen-calendar --help“
a flag with a value under bg | -u LC_ALL LANG=bg_BG.UTF-8 | -v=1 | 2 | stderr | pollen-calendar: опцията „-v“ не приема стойност; вижте „pollen-calendar --help“
--help with a value under bg | -u LC_ALL LANG=bg_BG.UTF-8 | --help=x | 2 | stderr | pollen-calendar: опцията „--help“ не приема стойност; вижте „pollen-calendar --help“
-platform with = under bg | -u LC_ALL LANG=bg_BG.UTF-8 | -platform=xcb | 2 | stderr | pollen-calendar: Qt чете стойността на -platform като следващ аргумент: „-platform xcb“, а не „-platform=xcb“; вижте „pollen-calendar --help“
TABLE
)

while IFS='|' read -r what envs args status stream expected; do
  what=$(trim "$what") envs=$(trim "$envs") args=$(trim "$args") status=$(trim "$status")
  stream=$(trim "$stream") expected=$(trim "$expected")
  [[ $envs == - ]] && envs=""
  # The arguments as a shell reads them, so that the table can give an empty one.
  eval "argv=($args)"
  # shellcheck disable=SC2086 # the environment's field is words
  env $envs timeout -k 5 60 "$program" "${argv[@]}" >"$e2e_tmp/stdout" 2>"$e2e_tmp/stderr" </dev/null &
  app=$!
  e2e_pids+=("$app")
  if [[ $stream == window ]]; then
    win=$(wait_window) || fail "$what: no window: $(cat "$e2e_tmp/stderr")"
    read -r _ _ w h < <(window_geometry "$win")
    [[ "${w}x${h}" == "$expected" ]] || fail "$what: the window is ${w}x${h}, expected $expected"
    xdotool windowfocus --sync "$win"
    xdotool key ctrl+q
  fi
  actual=0; wait "$app" || actual=$?
  [[ $actual == "$status" ]] || fail "$what: exit status $actual, expected $status ($(head -n2 "$e2e_tmp/stderr"))"
  if [[ $stream != window ]]; then
    first=$(head -n1 "$e2e_tmp/$stream")
    [[ $first == "$expected" ]] || fail "$what: first line of $stream is '$first', expected '$expected'"
    [[ $stream == stderr ]] && { [[ $(wc -l <"$e2e_tmp/stderr") -eq 1 ]] || fail "$what: more than one line: $(cat "$e2e_tmp/stderr")"; }
    # Nothing that answers on the command line opens a window.
    [[ -z $(xdotool search --classname pollen-calendar 2>/dev/null || true) ]] || fail "$what: a window opened"
  fi
  echo "ok: $what: status $actual, $stream: $expected"
done <<<"$cases"

# --help says what the program is, names its options and that Qt's apply, the one file the
# program reads, where Qt keeps its translations, and what it writes: the calendar files the
# user saves, and the PDF of a print to a file from the print preview that Ctrl+P and the
# menu's "Печат на всички растения…" open.
help=$("$program" --help)
for words in "pollen calendar" "--version" "--help" "Qt's standard" "-platform NAME" "qtbase_bg.qm" \
             "context menu" "writes the calendar files the user saves" "QtProject.conf in ~/.config" \
             "Ctrl+P" '"Печат на всички растения…"' "print preview" "PDF file"; do
  grep -qiF -- "$words" <<<"$(tr -s ' \n' ' ' <<<"$help")" || fail "--help does not mention '$words'"
done
for words in "reads no file" "takes no arguments" "writes no file" "writes only"; do
  grep -qiF -- "$words" <<<"$(tr -s ' \n' ' ' <<<"$help")" && fail "--help says '$words'"
done
# In Bulgarian it says the same: the same options, the file, Qt's options and how they are written.
help_bg=$(env -u LC_ALL LANG=bg_BG.UTF-8 "$program" --help)
for words in "поленов календар" "--version" "--help" "стандартните опции на Qt" "-platform ИМЕ" "-style=ИМЕ" \
             "-stylesheet=ФАЙЛ" "следващ аргумент" "qtbase_bg.qm" "Не приема файл" "контекстното меню" \
             "записва файловете с календар, които потребителят запази" "QtProject.conf в ~/.config" \
             "Ctrl+P" "„Печат на всички растения…“" "преглед преди печат" "файл PDF"; do
  grep -qiF -- "$words" <<<"$(tr -s ' \n' ' ' <<<"$help_bg")" || fail "--help in Bulgarian does not mention '$words'"
done
for words in "не записва файл" "записва само"; do
  grep -qiF -- "$words" <<<"$(tr -s ' \n' ' ' <<<"$help_bg")" && fail "--help in Bulgarian says '$words'"
done
[[ $(grep -oE '^  -[^ ]+ --[a-z]+' <<<"$help_bg") == "$(grep -oE '^  -[^ ]+ --[a-z]+' <<<"$help")" ]] ||
  fail "--help lists other options in Bulgarian: $help_bg"
# A key's name is written as on the key.
! grep -qE '[A-Za-z]{4,}' <<<"$(grep -vE 'Qt|qtbase|^  -|-style|-platform|-reverse|pollen-calendar|iCalendar' <<<"${help_bg//Ctrl+P/}")" ||
  fail "--help in Bulgarian holds English: $help_bg"
translation=$(grep -o '/[^ ]*/qtbase_bg\.qm' <<<"$help") || fail "--help names no path of qtbase_bg.qm"
[[ -f $translation ]] || echo "note: $translation is not installed here"
echo "ok: --help says what the program is, which options apply and that it reads $translation"

# What Qt says while it starts is held back and then passed on with its category, as Qt
# itself would print it.
QT_LOGGING_RULES='qt.qpa.plugin.debug=true' timeout -k 5 60 "$program" >/dev/null 2>"$e2e_tmp/stderr" </dev/null &
app=$!
e2e_pids+=("$app")
win=$(wait_window) || fail "no window with Qt's debug messages on"
xdotool windowfocus --sync "$win"
xdotool key ctrl+w
wait "$app" || fail "the program ended with status $? after Ctrl+W"
first=$(head -n1 "$e2e_tmp/stderr")
[[ $first == "qt.qpa.plugin: "* ]] || fail "Qt's start-up message lost its category: '$first'"
echo "ok: Qt's start-up messages keep their category: $first"
