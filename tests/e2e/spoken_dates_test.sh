#!/usr/bin/env bash
# Every date the calendar says, as the Bulgarian voice of a screen reader reads it: each text
# from spoken_dates goes through espeak-ng (the voice Orca uses on Debian), and its phonemes
# may not hold the phonemes of any day it names read as a number ("петнадесет"), only as an
# ordinal ("петнадесети"). Today's mark on each day of the year must sound different from
# every other day's.
#   spoken_dates_test.sh SPOKEN_DATES
set -euo pipefail
tool=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v espeak-ng >/dev/null || fail "espeak-ng is not installed"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The phonemes of a text, stress marks and lengths left out, words apart: espeak-ng writes
# "dv'ades,et_i;edn'o" for 21 and "d,opetn,ades'eti:" for "до петнадесети".
phonemes() {
  timeout -k 2 10 espeak-ng -v bg -q -x -- "$1" | tr '\n_' '  ' | tr -d "',:;" | tr -s ' ' | sed -e 's/^ *//' -e 's/ *$//'
}
[[ -n $(phonemes "първи") ]] || fail "espeak-ng has no Bulgarian voice: $(espeak-ng -v bg -q -x първи 2>&1)"

declare -A cardinal
for day in $(seq 31); do cardinal[$day]=$(phonemes "$day"); done
# A day heard as a number: its number's phonemes, ending where a word ends. On the left a
# number may run into the word before it, as "до" runs into what follows.
heard_as_number() { # PHONEMES DAY
  [[ " $1 " == *"${cardinal[$2]} "* ]]
}

# The check hears a date said with numbers, as the calendar said it before, and a day's
# ordinal as no number.
for sample in "18|Днес е 18 декември, втората половина на месеца." "1 15|от 1 до 15 април" \
              "31|от 16 май до 31 юли" "3|Днес е 3 март" "21|Днес е 21 юни"; do
  said=$(phonemes "${sample#*|}")
  heard=no
  for day in ${sample%%|*}; do heard_as_number "$said" "$day" && heard=yes; done
  [[ $heard == yes ]] || fail "the check does not hear '${sample#*|}' ($said) as numbers"
done
for sample in "3|Днес е трети март" "13|Днес е тринадесети март" "21|двадесет и първи юни" "30|тридесети юни"; do
  said=$(phonemes "${sample#*|}")
  ! heard_as_number "$said" "${sample%%|*}" || fail "the check hears '${sample#*|}' ($said) as a number"
done

"$tool" >"$tmp/texts"
(( $(grep -c '^today ' "$tmp/texts") == 366 )) || fail "spoken_dates did not give each day of a leap year"
count=0
while IFS=$'\t' read -r what days text; do
  [[ -n $text ]] || fail "$what: no text"
  said=$(phonemes "$text")
  for day in $days; do
    ! heard_as_number "$said" "$day" || fail "$what: '$text' is heard with $day as a number: $said"
  done
  [[ $what == today* ]] && printf '%s\t%s\n' "$said" "$text" >>"$tmp/today"
  count=$(( count + 1 ))
done <"$tmp/texts"
repeated=$(cut -f1 "$tmp/today" | sort | uniq -d | head -1)
[[ -z $repeated ]] || fail "two days sound the same: $(grep -F -- "$repeated" "$tmp/today" | head -2 | cut -f2 | tr '\n' '|')"
echo "ok: $count spoken dates, no day heard as a number; 366 days heard apart"
echo "e.g.: $(grep -m1 $'^today 12-18\t' "$tmp/texts" | cut -f3) -> $(phonemes "$(grep -m1 $'^today 12-18\t' "$tmp/texts" | cut -f3)")"
