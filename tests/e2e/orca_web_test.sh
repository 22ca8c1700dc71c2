#!/usr/bin/env bash
# The web edition with the real Orca screen reader in Firefox ESR, as a blind user meets the
# page: the desktop of orca_lib.sh (Xvfb, a window manager, a private D-Bus session with the
# accessibility bus, an Orca of the test's own, every utterance written to a file, under
# bg_BG.UTF-8), the site served by a server of the test's own on 127.0.0.1, and Firefox on that
# display, not headless, with a fresh profile. Firefox turns its accessibility on by itself, as
# it does on a desktop where a screen reader runs. What the page must say comes from the core
# (web_words) for today's date, read from the wall clock as the page reads it: the clock is not
# set, since a preloaded libfaketime stops Firefox.
# The overview's layout comes from the core too (overview_facts); the words of its cells, of the
# row of my plants and of today's line come from the written calendar (web/written_overview.js).
# The diary's questions, choices and its words on saving are the test's own.
#   orca_web_test.sh SITE_FOLDER WEB_WORDS OVERVIEW_FACTS
set -euo pipefail
site=$(realpath "$1")
web_words=$(realpath "$2")
overview_facts=$(realpath "$3")
here=$(dirname "$0")

# A run across midnight expects one day's words and may hear the next day's: then it runs once
# more, and that run counts. Each run has half the time.
if [[ -z ${POLLEN_ORCA_WEB_RUN:-} ]]; then
  export POLLEN_E2E_SECONDS=$(( ${POLLEN_E2E_SECONDS:-300} / 2 ))
  day=$(date +%F)
  status=0
  POLLEN_ORCA_WEB_RUN=1 bash "$0" "$@" || status=$?
  if (( status != 0 )) && [[ $(date +%F) != "$day" ]]; then
    echo "the date changed during the run: once more"
    status=0
    POLLEN_ORCA_WEB_RUN=2 bash "$0" "$@" || status=$?
  fi
  exit "$status"
fi

source "$here/x11_lib.sh"
# The site as it stands now, served from a copy: a build of the site beside this test (another
# test run's fixture) empties the folder before it fills it again.
# The site's files by what they are for, as its web build lists them.
web_build=${POLLEN_WEB_BUILD:-$site/..}
page=$(site_file page "$web_build") core_wasm=$(site_file core-wasm "$web_build")
{ cp -r "$site" "$e2e_tmp/site" 2>"$e2e_tmp/copy.log" && [[ -s $e2e_tmp/site/$page ]]; } ||
  fail "cannot copy the site at $site (is it being built?): $(head -3 "$e2e_tmp/copy.log")"
site="$e2e_tmp/site"
# The window manager without its own keys: Shift+Alt with an arrow, Orca's table navigation,
# would move the window to another desktop.
openbox_config="$e2e_tmp/openbox.xml"
printf '%s\n' '<?xml version="1.0"?>' '<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard/></openbox_config>' \
  >"$openbox_config"
source "$here/orca_lib.sh"

# What the core says today, with oak chosen, the plant a link below names.
read -r year month day < <(date '+%Y %-m %-d')
oak=2
words=$("$web_words" "$oak" "$year" "$month" "$day") || fail "web_words failed"
# The words at PATH, one a line: "plants.2.name", "months.*.name" for every month's.
word() { # PATH
  python3 -c '
import json, sys
def at(node, keys):
    if not keys:
        yield node
        return
    items = node if keys[0] == "*" else [node[int(keys[0]) if isinstance(node, list) else keys[0]]]
    for item in items:
        yield from at(item, keys[1:])
for words in at(json.loads(sys.argv[1]), sys.argv[2].split(".")):
    print(words)' "$words" "$1"
}
# The overview with birch and oak chosen, as a link below opens it: its title, and for the
# cells the test walks to by table navigation, each cell's spoken words and its headers'.
overview=$(POLLEN_OVERVIEW_FACTS=$overview_facts node "$here/../web/written_overview.js" 6 0 "$year" "$month" "$day") ||
  fail "the overview's facts could not be worked out"
fact() { # PYTHON EXPRESSION over the facts, as f
  python3 -c 'import json, sys; f = json.loads(sys.argv[1]); print(eval(sys.argv[2]))' "$overview" "$1"
}
overview_title=$(fact 'f["captions"]["overview"]')
overview_fragment=$(fact 'f["fragment"]')
list_name=$(word list.name)
oak_name=$(word "plants.$oak.name")
oak_season=$(word "plants.$oak.description")
text_name=$(word text.name)
today_spoken=$(word today.name)
today_written=$(word written.today)
mapfile -t month_names < <(word 'months.*.name')
mapfile -t half_names < <(word 'halves.*.name')
mapfile -t half_plants < <(word 'halves.*.description')
mapfile -t cell_words < <(word 'cells.*.name')
mapfile -t plant_names < <(word 'plants.*.name')
(( ${#month_names[@]} == 12 && ${#half_names[@]} == 24 && ${#cell_words[@]} == 24 && ${#plant_names[@]} == 10 )) ||
  fail "web_words gave an unexpected calendar: $words"
# The spoken forms themselves hold no digit: else the checks below would fault the page for the
# core.
! grep -q '[0-9]' <<<"${cell_words[*]} ${half_plants[*]} $oak_season $today_spoken $(word 'plants.*.description')" ||
  fail "the core's spoken words hold a digit"
# The page's fixed words, from the page itself: the information text's first words and the
# calendar's title.
text_start=$(python3 -c '
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
text = re.search(r"<textarea[^>]*>\s*([^<]*)", page).group(1)
print(re.split(r"[(,.:;]", text)[0].strip())' "$site/$page")
title=$(python3 -c '
import html, re, sys
page = open(sys.argv[1], encoding="utf-8").read()
print(html.unescape(re.search(r"<div class=\"label title\"[^>]*>([^<]*)<", page).group(1)))' "$site/$page")
title_words=${title##*- } # the words after the dash, which the voice reads as a word
[[ -n $text_start && -n $title_words ]] || fail "cannot read the page's information text or title in $site/$page"

start_desktop_with_orca

# The site on a port the system chooses, so that no other server's port is taken. Its log is
# there before the server starts: the started shell may open it after the first look for the
# port, and a look at no file would end this script.
: >"$e2e_tmp/http.log"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >>"$e2e_tmp/http.log" 2>&1 &
e2e_pids+=($!)
port=
for i in $(seq 100); do
  port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$e2e_tmp/http.log")
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || fail "the server did not start: $(cat "$e2e_tmp/http.log")"
site_url="http://127.0.0.1:$port/"

# Each start of Firefox has a fresh profile of its own: no first-run pages, no offers, no
# offer to restore the last start's tabs, and nothing of the browser's own asks the network.
# The diary's request to keep its storage is answered yes, as its user would answer Firefox's
# question (which comes in English, with a question mark the check below takes for a recoding).
preferences="$e2e_tmp/user.js"
while read -r name value; do
  [[ -n $name ]] && echo "user_pref(\"$name\", $value);"
done >"$preferences" <<'EOF'
browser.shell.checkDefaultBrowser false
browser.startup.homepage_override.mstone "ignore"
startup.homepage_welcome_url ""
startup.homepage_welcome_url.additional ""
browser.aboutwelcome.enabled false
browser.newtabpage.enabled false
browser.sessionstore.resume_from_crash false
browser.tabs.warnOnClose false
browser.warnOnQuitShortcut false
browser.translations.enable false
browser.translations.automaticallyPopup false
browser.urlbar.speculativeConnect.enabled false
browser.places.speculativeConnect.enabled false
datareporting.policy.dataSubmissionEnabled false
datareporting.policy.firstRunURL ""
datareporting.healthreport.uploadEnabled false
toolkit.telemetry.reportingpolicy.firstRun false
toolkit.telemetry.enabled false
toolkit.startup.max_resumed_crashes -1
app.update.enabled false
app.update.auto false
app.normandy.enabled false
extensions.update.enabled false
extensions.getAddons.cache.enabled false
extensions.blocklist.enabled false
extensions.systemAddon.update.enabled false
browser.safebrowsing.malware.enabled false
browser.safebrowsing.phishing.enabled false
browser.safebrowsing.downloads.enabled false
browser.safebrowsing.downloads.remote.enabled false
browser.region.update.enabled false
browser.search.update false
media.gmp-manager.updateEnabled false
geo.provider.network.url ""
captivedetect.canonicalURL ""
network.captive-portal-service.enabled false
network.connectivity-service.enabled false
network.dns.disablePrefetch true
network.prefetch-next false
network.http.speculative-parallel-limit 0
network.trr.mode 5
services.settings.server "http://127.0.0.1:9/"
permissions.default.persistent-storage 1
EOF
firefox=${POLLEN_FIREFOX:-/usr/bin/firefox-esr}
[[ -x $firefox ]] || fail "no Firefox at $firefox"
# Starts Firefox on ADDRESS; sets browser to what runs it and opened to the utterances before.
starts=0
start_firefox() { # ADDRESS
  local profile="$e2e_tmp/firefox-$(( ++starts ))"
  mkdir "$profile"
  cp "$preferences" "$profile/user.js"
  opened=$(count) cores_before=$(cores_fetched)
  timeout -k 5 "$e2e_seconds" "$firefox" --no-remote --profile "$profile" "$1" >>"$e2e_tmp/firefox.log" 2>&1 &
  browser=$!
  e2e_pids+=("$browser")
}

# All that Orca said after utterance number SINCE as one text, as heard() reads it, with the
# blanks between sentences made one.
said() { since_ "$1" | tr '\n' ' ' | tr -s ' '; }
hear() { # SINCE TEXT [SECONDS]
  local end=$(( SECONDS + ${3:-30} ))
  until said "$1" | grep -qF -- "$2"; do
    (( SECONDS < end )) || return 1
    sleep 0.2
  done
}
# Waits until Orca, having said something after utterance number SINCE, has said nothing more
# for 2.5 s: a key's words are all written then, before the next key cuts them short. At most
# SECONDS (20 by default) in all.
settle() { # SINCE [SECONDS]
  local since=$1 end=$(( SECONDS + ${2:-20} )) last now quiet
  until (( $(count) > since )); do
    (( SECONDS < end )) || return 1
    sleep 0.2
  done
  last=$(count) quiet=$(e2e_microseconds)
  while :; do
    sleep 0.25
    now=$(count)
    if (( now != last )); then
      last=$now quiet=$(e2e_microseconds)
    elif (( $(e2e_microseconds) - quiet >= 2500000 )); then
      return 0
    fi
    (( SECONDS < end )) || return 1
  done
}
# How often the page has asked the server for its core, which it loads before it moves the focus.
cores_fetched() { grep -cF "\"GET /$core_wasm" "$e2e_tmp/http.log" || true; }
# What Orca says of the page Firefox has just opened: each of TEXTS, by itself, within 20 s of
# the page having fetched its core (at most 60 s after the start: a first start under Orca on a
# busy machine has taken 20). Orca 43 now and then says nothing of a focus that the page moves
# as its new window takes the focus (its log: "Changing locusOfFocus ... Notify: False"); a user
# who hears nothing asks Orca where the focus is (Where Am I, KP_Enter in the desktop layout),
# and so does the test then, and holds Orca's answer to ASKED, given up to 30 s: on 2 processors
# running eight tests at once, 15 s went by once without an answer.
opening() { # WHAT TEXT... -- ASKED...
  local what=$1 end=$(( SECONDS + 60 )) texts=() asked=() text answer since
  shift
  while (( $# > 0 )) && [[ $1 != -- ]]; do texts+=("$1"); shift; done
  (( $# > 0 )) && shift
  asked=("$@")
  until (( $(cores_fetched) > cores_before )); do
    (( SECONDS < end )) || fail "$what: the page did not load its core in 60 s: $(tail -3 "$e2e_tmp/http.log") (Firefox: $(tail -3 "$e2e_tmp/firefox.log"))"
    sleep 0.2
  done
  for text in "${texts[@]}"; do
    hear "$opened" "$text" 20 && continue
    echo "note: $what: Orca did not say '$text' by itself: $(since_ "$opened" | tr '\n' '|'); asking it where the focus is"
    since=$(count)
    xdotool key KP_Enter
    for answer in "${asked[@]}"; do
      hear "$since" "$answer" 30 ||
        fail "$what: asked where the focus is, Orca did not say '$answer': $(since_ "$opened" | tr '\n' '|')"
    done
    return 0
  done
}
# How many times TEXT stands in what Orca said after utterance number SINCE.
times_said() { times_in "$(said "$1")" "$2"; }
times_in() { { grep -oF -- "$2" <<<"$1" || true; } | wc -l; }

# A link to oak: the page opens with the focus on the plant list, oak chosen; Orca says the
# list, oak and its season, and nothing of the information text, neither before nor after.
fragment=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$oak_name")
start_firefox "$site_url#$fragment"
opening "a link to oak" "$list_name" "$oak_name" "$oak_season" -- "$oak_name" "$oak_season"
settle "$opened" 30 || fail "a link to oak: Orca did not fall quiet: $(since_ "$opened" | tail -5 | tr '\n' '|')"
for text in "$text_start" "$text_name"; do
  ! said "$opened" | grep -qF -- "$text" ||
    fail "a link to oak: Orca announced the information text ('$text'): $(since_ "$opened" | tr '\n' '|')"
done
echo "ok: a link to oak opens on it in the list: $(since_ "$opened" | tr '\n' '|')"

# Browse mode from the top of the page, a line at a time, down to the list: every month,
# every half-month, every cell with oak's state, and today's mark once, in its spoken words;
# its written form, with digits, never. Orca is in focus mode on the list: Orca+A (Insert+A
# in the desktop layout) leaves it for browse mode, where Ctrl+Home goes to the top and says
# the title. Should the mode have been browse already, the key turns it to focus mode, the
# title is not heard, and the key is pressed again.
browsing=no
for _ in 1 2; do
  since=$(count)
  xdotool key Insert+a
  settle "$since" 10 || true
  since=$(count)
  xdotool key ctrl+Home
  if hear "$since" "$title_words" 15; then browsing=yes; break; fi
done
[[ $browsing == yes ]] || fail "Orca did not go to the top of the page in browse mode: $(since_ "$opened" | tail -8 | tr '\n' '|')"
settle "$since" 10 || true
walk=$(count)
for press in $(seq 20); do
  since=$(count)
  xdotool key Down
  settle "$since" 30 || fail "Down $press: Orca said nothing, or did not fall quiet: $(since_ "$since" | tr '\n' '|')"
  said "$since" | grep -qF -- "$list_name" && break
done
said "$walk" | grep -qF -- "$list_name" ||
  fail "20 times Down from the top did not reach the plant list: $(since_ "$walk" | tr '\n' '|')"
walked=$(said "$walk")
for name in "${month_names[@]}"; do
  grep -qF -- "$name" <<<"$walked" || fail "browse mode: the month '$name' was not heard: $walked"
done
# A half-month header is heard by its name, or by its days and plants (the caret's header
# says both).
for i in "${!half_names[@]}"; do
  grep -qF -- "${half_names[i]}" <<<"$walked" || grep -qF -- "${half_plants[i]}" <<<"$walked" ||
    fail "browse mode: the header of '${half_names[i]}' was not heard: $walked"
done
for words_of_cell in "${cell_words[@]}"; do
  grep -qF -- "$words_of_cell" <<<"$walked" || fail "browse mode: the cell '$words_of_cell' was not heard: $walked"
done
today_times=$(times_said "$walk" "$today_spoken")
(( today_times == 1 )) || fail "browse mode: today's mark, '$today_spoken', was heard $today_times times: $walked"
echo "ok: browse mode, $press lines from the top to the list; today's mark: $(since_ "$walk" | grep -F -- "${today_spoken%%,*}" | tr '\n' '|')"

# In browse mode each half-month header says its plants, not only its name: every header's days
# and plants are heard on the way down, not only those of the header the caret stops on.
unheard=()
for i in "${!half_plants[@]}"; do
  grep -qF -- "${half_plants[i]}" <<<"$walked" || unheard+=("${half_names[i]}")
done
(( ${#unheard[@]} == 0 )) || fail "browse mode: these headers did not say their plants: ${unheard[*]}: $walked"
echo "ok: every half-month header said its plants"

# The page without a fragment, in a Firefox started anew, as from a bookmark or a link: it
# opens with the focus in the information text, which Orca reads, and nothing of the calendar
# before it, as a page read aloud from the top would give. (Typed into the address bar instead,
# the page was at times not announced at all: the focus stayed in the address bar, which is the
# browser's doing, not the page's.)
xdotool key ctrl+q
wait_for_exit "$browser" 20 "Firefox did not end after Ctrl+Q"
start_firefox "$site_url"
opening "the page without a link to a plant" "$text_name" "$text_start" -- "$text_start"
before_text=$(said "$opened")
before_text=${before_text%%"$text_start"*}
for text in "$list_name" "${month_names[0]}" "${half_names[0]}" "$title_words"; do
  ! grep -qF -- "$text" <<<"$before_text" ||
    fail "the page without a link to a plant: Orca said '$text' before the text: $before_text"
done
settle "$opened" 20 || true
echo "ok: the page without a link to a plant opens in the text: $(since_ "$opened" | tr '\n' '|')"

# The overview from a link with two plants chosen, in a Firefox started anew: the focus on its
# heading, then by Orca's own table navigation in browse mode (T to the table, Alt+Shift with an
# arrow from cell to cell) the cells of birch and oak and of my plants in April, each heard by
# its words: the plant, the half-month in ordinals and the level, once, with no digit. The
# page's headers hold their words in groups, which Orca 43 does not announce on moving into a
# row or a column; Orca 47 announces them by their names before the cell, once.
xdotool key ctrl+q
wait_for_exit "$browser" 20 "Firefox did not end after Ctrl+Q"
start_firefox "$site_url#$overview_fragment"
opening "the overview" "$overview_title" -- "$overview_title"
settle "$opened" 20 || true
echo "ok: the overview opens on its heading: $(since_ "$opened" | tr '\n' '|')"
# Down from the heading, line by line in browse mode, to what is in the air today: heard once,
# in the words a voice says, before the chart.
today_line=$(fact 'f["todayLine"]["spoken"]')
since=$(count)
for press in $(seq 12); do
  xdotool key Down
  settle "$since" 5 || true
  grep -qF -- "${today_line%.}" <<<"$(said "$since")" && break
done
(( $(times_said "$since" "${today_line%.}") == 1 )) ||
  fail "the overview: today's line '$today_line' not heard once in $press lines: $(since_ "$since" | tr '\n' '|')"
echo "ok: today's line heard after $press lines: ${today_line}"
since=$(count)
xdotool key t
settle "$since" 15 || fail "the overview: T did not reach the table: $(since_ "$since" | tr '\n' '|')"
echo "note: T: $(since_ "$since" | tr '\n' '|')"
# From the table's first cell (the corner) right into January's header, down through its
# half-month to the first plant's row header, right to its cell and down to birch, then right to
# April and down to oak, left, and to the last cell, my plants' in late December.
# Each step: KEY, then ROW PERIOD of the cell it ends on, or "month M", "half P" or "row R" for
# the header it ends on.
# (Down from the half-month header reaches the first plant's cell, not its row header: Left then
# reaches the header, and Right the cell again.)
steps=(
  "alt+shift+Right month 0" "alt+shift+Down half 0" "alt+shift+Down 0 0" "alt+shift+Left row 0" "alt+shift+Right 0 0"
  "alt+shift+Down 1 0" "alt+shift+Right 1 1" "alt+shift+Right 1 2" "alt+shift+Right 1 3" "alt+shift+Right 1 4"
  "alt+shift+Right 1 5" "alt+shift+Right 1 6" "alt+shift+Right 1 7" "alt+shift+Down 2 7" "alt+shift+Left 2 6"
  "alt+shift+End 10 23"
)
heard_cells=0 heard_headers=0
for step in "${steps[@]}"; do
  read -r key row period <<<"$step"
  since=$(count)
  xdotool key "$key"
  settle "$since" 15 || fail "the overview: $key said nothing: $(since_ "$since" | tr '\n' '|')"
  now=$(said "$since")
  echo "note: $key: $now"
  case $row in
    month) header=$(fact "f['months'][$period]['words']['name']") ;;
    half) header=$(fact "f['halves'][$period]['words']['name']") ;;
    row) header=$(fact "f['rows'][$period]['name']") ;;
    *) header= ;;
  esac
  # A header reached: Orca 43 says its role there, and not always what it holds; its words are
  # its name, which the web tests hold against the core. Noted, for the record of what is heard.
  if [[ -n $header ]]; then
    if grep -qF -- "$header" <<<"$now"; then heard_headers=$(( heard_headers + 1 )); fi
    continue
  fi
  cell=$(fact "f['rows'][$row]['cells'][$period]['spoken']")
  grep -qF -- "$cell" <<<"$now" || fail "the overview: $key to row $row, half-month $period: not '$cell': $now"
  (( $(times_said "$since" "$cell") == 1 )) || fail "the overview: '$cell' heard more than once: $now"
  # (After the cell Orca may say where it is, "row 3, column 2", in its own words and digits.)
  ! grep -q '[0-9]' <<<"${now%%"$cell"*}" || fail "the overview: a digit before the cell's words: $now"
  # Nothing twice in the page's words: the row's name, which the cell says, once from the cell
  # on, and the headers' words not at all there. Before the cell, Orca may announce the headers
  # of a row or a column just entered, by the names the page gives them, each once: Orca 47
  # does ("Амброзия заглавие на ред …"), whatever the page holds in them; Orca 43 says none.
  before=${now%%"$cell"*}
  from_cell=${now#"$before"}
  name=$(fact "f['rows'][$row]['name']")
  (( $(times_in "$from_cell" "$name") == 1 )) || fail "the overview: '$name' heard more than once on $key: $now"
  (( $(times_in "$before" "$name") <= 1 )) || fail "the overview: '$name' heard before the cell more than as its header on $key: $now"
  for header in "$(fact "f['halves'][$period]['words']['name']")" "$(fact "f['months'][$period // 2]['words']['name']")"; do
    [[ $cell == *"$header"* ]] && continue
    (( $(times_in "$from_cell" "$header") == 0 )) || fail "the overview: the header '$header' said with the cell on $key: $now"
    (( $(times_in "$before" "$header") <= 1 )) || fail "the overview: the header '$header' said twice before the cell on $key: $now"
  done
  heard_cells=$(( heard_cells + 1 ))
done
(( heard_cells == 13 )) || fail "the overview: $heard_cells cells heard, not 13"
echo "ok: $heard_cells cells of the overview heard by table navigation, each once and alone; of 4 headers reached, $heard_headers said their words"

# The diary from its link, in a Firefox started anew: the focus on its heading; then by Tab each
# question, heard by its name with its choice, and by Down its other choices, each heard with its
# number and words, and each answer's saving heard once, with today said as a voice says a date.
# The questions and their choices as the diary's users are told them.
diary_title="Дневник на симптомите"
diary_questions=("Кихане" "Течащ нос" "Запушен нос" "Сърбеж в носа" "Сърбящи или зачервени очи" "Сълзящи очи"
  "Кашлица, хрипове или задух" "Лекарства")
severities=("0 Няма" "1 Леко" "2 Умерено" "3 Силно")
steps_taken=("0 Без лекарства" "1 Антихистамин" "2 Кортикостероиден спрей за нос" "3 Кортикостероид през устата")
ordinals=(първи втори трети четвърти пети шести седми осми девети десети единадесети дванадесети тринадесети
  четиринадесети петнадесети шестнадесети седемнадесети осемнадесети деветнадесети двадесети "двадесет и първи"
  "двадесет и втори" "двадесет и трети" "двадесет и четвърти" "двадесет и пети" "двадесет и шести" "двадесет и седми"
  "двадесет и осми" "двадесет и девети" тридесети "тридесет и първи")
months_said=(януари февруари март април май юни юли август септември октомври ноември декември)
diary_day="${ordinals[day - 1]} ${months_said[month - 1]}"
xdotool key ctrl+q
wait_for_exit "$browser" 20 "Firefox did not end after Ctrl+Q"
start_firefox "$site_url#diary"
opening "the diary" "$diary_title" -- "$diary_title"
settle "$opened" 20 || true
echo "ok: the diary opens on its heading: $(since_ "$opened" | tr '\n' '|')"
# Tab past the links over the entry and its day (in Firefox three fields of its own) to the first
# question.
walk=$(count) reached=no
for _ in $(seq 10); do
  since=$(count)
  xdotool key Tab
  settle "$since" 15 || fail "the diary: Tab said nothing: $(since_ "$since" | tr '\n' '|')"
  if said "$since" | grep -qF -- "${diary_questions[0]}"; then reached=yes; break; fi
done
[[ $reached == yes ]] || fail "the diary: ten times Tab did not reach '${diary_questions[0]}': $(since_ "$walk" | tr '\n' '|')"
for q in "${!diary_questions[@]}"; do
  question=${diary_questions[q]}
  if (( q == ${#diary_questions[@]} - 1 )); then choices=("${steps_taken[@]}"); else choices=("${severities[@]}"); fi
  # The first question was reached above; Tab goes on to each next one.
  (( q == 0 )) && since=$since || { since=$(count); xdotool key Tab; }
  hear "$since" "$question" 15 || fail "the diary: Tab to '$question' did not say its name: $(since_ "$since" | tr '\n' '|')"
  hear "$since" "${choices[0]}" 15 || fail "the diary: '$question' did not say its choice '${choices[0]}': $(since_ "$since" | tr '\n' '|')"
  # A choice reached by Tab leaves Orca in browse mode, where the arrows read the page: Insert+A,
  # Orca's own key, gives them to the choices (focus mode), as a user does.
  for _ in 1 2; do
    since=$(count)
    xdotool key Insert+a
    hear "$since" "Режим на" 10 || true
    said "$since" | grep -qF -- "фокус" && break
  done
  said "$since" | grep -qF -- "фокус" || fail "the diary: Insert+A in '$question' gave no focus mode: $(since_ "$since" | tr '\n' '|')"
  for grade in 1 2 3; do
    saved_words="Записано за $diary_day, $question, ${choices[grade]#* }."
    since=$(count)
    xdotool key Down
    hear "$since" "$saved_words" 15 ||
      fail "the diary: Down in '$question' did not say '$saved_words': $(since_ "$since" | tr '\n' '|')"
    hear "$since" "${choices[grade]}" 5 || fail "the diary: '$question' did not say its choice '${choices[grade]}': $(since_ "$since" | tr '\n' '|')"
    # A second saying would follow the first at once.
    sleep 1
    (( $(times_said "$since" "$saved_words") == 1 )) ||
      fail "the diary: '$saved_words' heard $(times_said "$since" "$saved_words") times: $(since_ "$since" | tr '\n' '|')"
  done
  echo "ok: the diary: '$question' heard with its four choices, each answer's saving once"
done

# Over all that Orca said.
utterances=$(spoken)
# The letters arrive as they were sent, not recoded into question marks: a recoded Bulgarian
# letter is a "?" with no Latin letter on both sides. (Firefox's own words once came as "u?e"
# in a fresh Debian 13 root, which no recoding of Bulgarian gives.)
recoded='(?<![A-Za-z])\?|\?(?![A-Za-z])'
# A line that is no UTF-8 at all, or holds a control character, is none of Orca's words but the
# file voice's own doing: in a fresh Debian 13 root, Orca 47's T to a table comes with one line
# of four random bytes and a \x05 ("{\x06\x87b\x05", "I=?Y\x05"). Such lines are shown and left
# out of the check.
if garbled=$(grep -naxv '[^[:cntrl:]]*' <<<"$utterances"); then
  echo "note: lines of the voice's file that are no UTF-8 text, left out: $(head -3 <<<"$garbled" | od -An -c | head -4 | tr -s ' ')"
fi
utterances=$(grep -ax '[^[:cntrl:]]*' <<<"$utterances" || true)
grep -q '[а-яА-Я]' <<<"$utterances" || fail "no Cyrillic letter among Orca's words: $utterances"
! grep -qP -- "$recoded" <<<"$utterances" ||
  fail "Orca's words did not arrive as UTF-8: $(grep -P -- "$recoded" <<<"$utterances" | head -3)"
# The voice reads symbols by their Bulgarian names: the title's own dash is heard as a word.
# So a symbol in the calendar's own words would be heard too.
grep -qE 'тире|скоба|двоеточие' <<<"$utterances" ||
  fail "no symbol was read by its Bulgarian name, even in the title: $utterances"
# No date was read in digits anywhere: not today's mark as written, nor a tooltip's days.
# Its date as written ("Днес е 18 декември"), its no-break spaces heard as any space.
nb=$'\xc2\xa0'
today_date=${today_written%%"$nb"–*}
! grep -qE -- "${today_date//$nb/( |$nb)}" <<<"$utterances" || fail "today's mark was read as written: $today_written"
months_alternation=$(IFS='|'; echo "${month_names[*]}")
! grep -qE "[0-9][^0-9]{0,30}($months_alternation)" <<<"$utterances" ||
  fail "a date in digits was read: $(grep -E "[0-9][^0-9]{0,30}($months_alternation)" <<<"$utterances" | head -3)"
# What the calendar composes holds no digit, no symbol and no symbol's name: the lines with a
# month, a half-month, a plant, a season, a peak, today or a level of activity in them. The
# information text's "(сезонен алергичен ринит)" is fixed text and left out.
plants_alternation=$(IFS='|'; echo "${plant_names[*]}")
calendar=$(grep -E "$months_alternation|$plants_alternation|половина|[Сс]езон\b|пик|[Дд]нес|активност" <<<"$utterances" |
  grep -vF 'сезонен алергичен ринит' || true)
(( $(wc -l <<<"$calendar") >= 24 )) || fail "too little of the calendar's own words was heard: $calendar"
! grep -q '[0-9]' <<<"$calendar" || fail "a digit in what the calendar composes: $(grep '[0-9]' <<<"$calendar" | head -3)"
! grep -qE '[-–—():/;„“"]' <<<"$calendar" || fail "a symbol in what Orca read: $(grep -E '[-–—():/;„“"]' <<<"$calendar" | head -3)"
for symbol in тире скоба кавички двоеточие "наклонена черта" "точка и запетая" dash colon slash semicolon paren quote; do
  ! grep -qiF -- "$symbol" <<<"$calendar" || fail "Orca read a symbol aloud: $(grep -iF -- "$symbol" <<<"$calendar" | head -3)"
done
echo "ok: no digit and no symbol in $(wc -l <<<"$calendar") of the calendar's $(wc -l <<<"$utterances") utterances"
