#!/usr/bin/env bash
# The site's generator run by itself, as the web build runs it: a folder named with or without
# a slash after it is one folder, which the generator takes again as its own; and a run that
# fails leaves nothing new behind (no site folder, no record, no file of its own beside them),
# while a site it made before and the record stay as they were, byte for byte.
#   web_site_generator_test.sh WEB_BUILD    (the web build's folder: pollen-site and core/)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=$1
source "$(dirname "$0")/x11_lib.sh"
generator="$build/pollen-site"
[[ -x $generator && -f $build/core/core.wasm ]] || fail "no generator and core in $build"
page=$(site_file page "$build")
work="$e2e_tmp/work"
mkdir "$work"

generate() { # SITE RECORD [OUTPUT]: its status, and what it said in $e2e_tmp/said
  local status=0
  "$generator" --source "$root" --core "$build/core" --site "$1" --record "$2" --output "${3:-$e2e_tmp/stamp}" \
    --created 1776643200 >"$e2e_tmp/said" 2>&1 || status=$?
  echo "$status"
}
# Every file and folder under the work folder, each file with its bytes and its time.
listing() {
  find "$work" -printf '%y %p\n' | sort
  find "$work" -type f -printf '%p %T@ ' -exec sha256sum {} \; | sort
}
# The folders a record names: its lines that do not start with a tab.
folders_in() { grep -v $'^\t' "$1" || true; }

# A folder named first one way, then another: one folder to the generator, written in the
# record as the absolute path with no slash after it.
# first | then
while IFS='|' read -r first then; do
  first=$(trim "$first") then=$(trim "$then")
  folder="$work/site" record="$work/record"
  for spelling in "$first" "$then"; do
    status=$(generate "${spelling//DIR/$folder}" "$record")
    [[ $status == 0 ]] || fail "--site $first, then $then: $spelling gave status $status: $(cat "$e2e_tmp/said")"
  done
  [[ -f $folder/$page ]] || fail "--site $first, then $then: no page in $folder"
  [[ $(folders_in "$record") == "$folder" ]] ||
    fail "--site $first, then $then: the record names $(folders_in "$record" | paste -sd '|'), not $folder alone"
  echo "ok: --site $first, then --site $then: one folder, taken again"
  rm -r "$folder" "$record"
done <<'TABLE'
DIR/   | DIR
DIR    | DIR/
DIR//  | DIR/.
DIR/.  | DIR
TABLE

# A record that an older generator wrote with the slash: its folder is still the generator's.
folder="$work/site" record="$work/record"
[[ $(generate "$folder" "$e2e_tmp/scratch-record") == 0 ]] || fail "a site for the older record: $(cat "$e2e_tmp/said")"
{ echo "$folder/"; printf '\t%s\n' "$page"; } >"$record"
status=$(generate "$folder" "$record")
[[ $status == 0 ]] || fail "a record that names $folder/: --site $folder gave status $status: $(cat "$e2e_tmp/said")"
[[ $(folders_in "$record") == "$folder" ]] || fail "a record that names $folder/: now it names $(folders_in "$record" | paste -sd '|')"
echo "ok: a record that names the folder with its slash keeps it the generator's"
rm -r "$folder" "$record" "$e2e_tmp/scratch-record"

# A site the generator made, with its record, which the failures below must leave as they are;
# a folder, a file, and someone's folder under the name that a record is first written to.
made="$work/made" made_record="$work/made-record"
[[ $(generate "$made" "$made_record") == 0 ]] || fail "the site made before: $(cat "$e2e_tmp/said")"
mkdir "$work/a-folder" "$work/held.new"
echo text >"$work/a-file"
# A site folder whose path leaves no room for its files' names: the kernel takes a path of 4095
# bytes at most, so that the folder (4080 bytes), its calendar folder and calendar.js can be
# made, and the calendar files (16 bytes or more after the folder) cannot.
long="$work/long"
while (( ${#long} + 210 < 4080 )); do long+="/$(head -c 199 /dev/zero | tr '\0' d)"; done
long+="/$(head -c $(( 4080 - ${#long} - 1 )) /dev/zero | tr '\0' s)"
(( ${#long} == 4080 )) || fail "the long site folder's path is ${#long} bytes, not 4080"

# what | site | record | output | the path the message names
while IFS='|' read -r what site record output names; do
  what=$(trim "$what") site=$(trim "$site") record=$(trim "$record") output=$(trim "$output") names=$(trim "$names")
  eval "site=$site record=$record output=$output names=$names"
  before=$(listing)
  status=$(generate "$site" "$record" "$output")
  said=$(cat "$e2e_tmp/said")
  [[ $status == 1 && $(wc -l <"$e2e_tmp/said") == 1 && $said == "pollen-site: "*"$names"* ]] ||
    fail "$what: status $status, said: ${said:0:300} (expected status 1 and one line naming ${names:0:80})"
  after=$(listing)
  [[ $after == "$before" ]] ||
    fail "$what: the work folder changed: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | cut -c1-200 | head -5)"
  echo "ok: $what: status 1, ${said:0:120}; nothing new left, the site made before and its record as they were"
done <<'TABLE'
--record naming a folder, a new site     | $work/new | $work/a-folder      | $e2e_tmp/stamp   | $work/a-folder
--record naming a folder, a site it made | $made     | $work/a-folder      | $e2e_tmp/stamp   | $work/a-folder
--record inside a file                   | $work/new | $work/a-file/record | $e2e_tmp/stamp   | $work/a-file
--record's next version a folder         | $work/new | $work/held          | $e2e_tmp/stamp   | $work/held.new
--output naming a folder                 | $work/new | $work/record        | $work/a-folder   | $work/a-folder
--output in no folder                    | $work/new | $work/record        | $work/none/stamp | $work/none
a site's file whose path is too long     | $long     | $work/record        | $e2e_tmp/stamp   | $long
the same, beside the site made before    | $long     | $made_record        | $e2e_tmp/stamp   | $long
--output naming a folder, a site it made | $made     | $made_record        | $work/a-folder   | $work/a-folder
TABLE
