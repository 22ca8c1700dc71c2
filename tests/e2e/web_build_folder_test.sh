#!/usr/bin/env bash
# The web build writes its site into a folder, so it must take only a folder that is new, empty
# or its own: never a clone, a home folder or a file, whose contents stay as they were. A folder
# it made it builds into again, removing only what it wrote there itself. Every file it writes is
# made again once deleted; its make rule holds for sources in a folder whose name has a space;
# it takes only a time it can write. One build folder serves most tries, as a user's
# `make web WEB_SITE=...` does.
#   web_build_folder_test.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="$root/web"
source "$(dirname "$0")/x11_lib.sh"

build_into() { # FOLDER: the web build, its site made there
  cmake -S "$web" -B "$e2e_tmp/build" -DPOLLEN_WEB_SITE="$1" >/dev/null && cmake --build "$e2e_tmp/build" --parallel
}

refused() { # WHAT FOLDER: the build says no, and everything that was there is still there
  local what=$1 folder=$2 before after
  before=$(find "$folder" -printf '%p %s\n' 2>/dev/null | sort)
  if build_into "$folder" >"$e2e_tmp/out" 2>&1; then fail "$what: the build took $folder"; fi
  grep -q "not a site folder this build made" "$e2e_tmp/out" || fail "$what: no reason given: $(cat "$e2e_tmp/out")"
  after=$(find "$folder" -printf '%p %s\n' 2>/dev/null | sort)
  [[ $before == "$after" ]] || fail "$what: the folder changed: $before -> $after"
  echo "ok: $what refused, left as it was"
}

mkdir -p "$e2e_tmp/clone/.git/objects" "$e2e_tmp/home/Documents"
echo data >"$e2e_tmp/clone/.git/objects/abc"
echo notes >"$e2e_tmp/home/Documents/notes.txt"
echo text >"$e2e_tmp/a-file"
refused "a clone" "$e2e_tmp/clone"
refused "a home folder" "$e2e_tmp/home"
refused "a file" "$e2e_tmp/a-file"
refused "a clone, as the folder the build is run from" "$e2e_tmp/clone/."

# A new folder is built; built again with nothing changed, nothing in it is made again.
build_into "$e2e_tmp/site" >"$e2e_tmp/first.log" 2>&1 || fail "a new folder: $(tail -3 "$e2e_tmp/first.log")"
page=$(site_file page "$e2e_tmp/build") worker=$(site_file worker "$e2e_tmp/build")
calendar=$(site_file calendar "$e2e_tmp/build")
calendars=${calendar%/*}
[[ -f $e2e_tmp/site/$page ]] || fail "a new folder: no page built"
made=$(stat -c %Y.%y "$e2e_tmp/site/$page")
build_into "$e2e_tmp/site" >"$e2e_tmp/second.log" 2>&1 || fail "its own folder again: $(tail -3 "$e2e_tmp/second.log")"
[[ $(stat -c %Y.%y "$e2e_tmp/site/$page") == "$made" ]] || fail "nothing changed, yet the site was made again"
echo "ok: a new folder built; built again, left as it was"

# Another folder, and then the first one again: the build knows every folder it made, and
# makes it afresh. What someone else put there stays (a CNAME and a checkout's .git, as a pages
# repository has them); what the build wrote there before and writes no more goes.
build_into "$e2e_tmp/other-site" >"$e2e_tmp/third.log" 2>&1 || fail "another new folder: $(tail -3 "$e2e_tmp/third.log")"
echo pollen.example.org >"$e2e_tmp/site/CNAME"
mkdir -p "$e2e_tmp/site/.git/objects" "$e2e_tmp/site/$calendars/old" "$e2e_tmp/site/fonts"
echo data >"$e2e_tmp/site/.git/objects/abc"
echo mine >"$e2e_tmp/site/$calendars/mine.ics"
# An older build's files, as its record names them: one beside the page, and a folder of one.
touch "$e2e_tmp/site/old-page.html" "$e2e_tmp/site/$calendars/old/gone.ics" "$e2e_tmp/site/fonts/old.woff2"
record="$e2e_tmp/build/site-folder"
grep -qxF "$e2e_tmp/site" "$record" || fail "the build's record does not name its folder"
awk -v site="$e2e_tmp/site" -v calendars="$calendars" '{ print } $0 == site { print "\told-page.html\n\t" calendars "/old/gone.ics\n\tfonts/old.woff2" }' \
  "$record" >"$record.edited" && mv "$record.edited" "$record"
rm "$e2e_tmp/site/$worker"
build_into "$e2e_tmp/site" >"$e2e_tmp/fourth.log" 2>&1 || fail "its first folder once more: $(tail -3 "$e2e_tmp/fourth.log")"
[[ -f $e2e_tmp/site/$page && -f $e2e_tmp/site/$worker ]] || fail "its first folder once more: not built"
[[ $(cat "$e2e_tmp/site/CNAME") == pollen.example.org && $(cat "$e2e_tmp/site/.git/objects/abc") == data &&
   $(cat "$e2e_tmp/site/$calendars/mine.ics") == mine ]] || fail "its first folder once more: someone else's files are gone"
for gone in old-page.html "$calendars/old" fonts; do
  [[ ! -e $e2e_tmp/site/$gone ]] || fail "its first folder once more: the older build's $gone is still there"
done
echo "ok: each folder the build made taken again; someone else's files kept, its own old ones removed"

# Every file it writes, deleted, is made again, as it was, by the next build.
cp -a "$e2e_tmp/site" "$e2e_tmp/site-before"
rm "$e2e_tmp/site/$worker" "$e2e_tmp/site/$calendar"
build_into "$e2e_tmp/site" >"$e2e_tmp/fifth.log" 2>&1 || fail "after a deletion: $(tail -3 "$e2e_tmp/fifth.log")"
diff -r "$e2e_tmp/site-before" "$e2e_tmp/site" >"$e2e_tmp/diff" || fail "deleted files not made again: $(cat "$e2e_tmp/diff")"
while read -r _ name; do
  cp -a "$e2e_tmp/site" "$e2e_tmp/site-before-$$"
  rm "$e2e_tmp/site/$name"
  build_into "$e2e_tmp/site" >"$e2e_tmp/sixth.log" 2>&1 || fail "after deleting $name: $(tail -3 "$e2e_tmp/sixth.log")"
  cmp -s "$e2e_tmp/site-before-$$/$name" "$e2e_tmp/site/$name" || fail "$name, deleted, was not made again"
  rm -r "$e2e_tmp/site-before-$$"
done <"$e2e_tmp/build/site-files.txt"
echo "ok: every file of the site, deleted, made again"

# A time the calendar files cannot be given is refused with the usage line, by the generator
# and by the build, which takes it from SOURCE_DATE_EPOCH.
generator="$e2e_tmp/build/pollen-site"
for created in abc 12abc -5 1e9 '' ' 5' 253402300800 99999999999999999999; do
  status=0
  "$generator" --source "$root" --core "$e2e_tmp/build/core" --site "$e2e_tmp/refused-site" --record "$e2e_tmp/record" \
    --output "$e2e_tmp/stamp" --created "$created" >"$e2e_tmp/out" 2>&1 || status=$?
  [[ $status == 2 && $(cat "$e2e_tmp/out") == "usage: pollen-site "* ]] ||
    fail "--created '$created': status $status, said: $(cat "$e2e_tmp/out")"
  [[ ! -e $e2e_tmp/refused-site ]] || fail "--created '$created': a site was made"
  if [[ -n $created ]]; then
    if SOURCE_DATE_EPOCH=$created cmake -S "$web" -B "$e2e_tmp/epoch-build" >"$e2e_tmp/out" 2>&1; then
      fail "SOURCE_DATE_EPOCH='$created' taken by the build"
    fi
    grep -q "SOURCE_DATE_EPOCH is" "$e2e_tmp/out" || fail "SOURCE_DATE_EPOCH='$created': no reason given: $(cat "$e2e_tmp/out")"
  fi
done
echo "ok: a time that is not whole seconds from 1970 to 9999 refused, with the usage line"

# Sources, build and site in folders whose names have spaces (CMake's own make files take no
# '#' or '$' there): a source that changes makes the site again, and with nothing changed
# nothing is made again.
spaced="$e2e_tmp/a folder"
sources="$spaced/my  sources"
mkdir -p "$sources"
cp -a "$root/web" "$root/resources" "$root/calendar" "$root/cmake" "$sources/"
spaced_build() {
  cmake -S "$sources/web" -B "$spaced/build" -DPOLLEN_WEB_SITE="$spaced/site" >/dev/null &&
    cmake --build "$spaced/build" --parallel
}
SOURCE_DATE_EPOCH=0 spaced_build >"$e2e_tmp/spaced.log" 2>&1 || fail "a folder with a space: $(tail -3 "$e2e_tmp/spaced.log")"
grep -qF 'a\ folder/my\ \ sources/web/calendar.css' "$spaced/build/site.stamp.d" ||
  fail "the make rule does not name the sources as make reads them: $(head -3 "$spaced/build/site.stamp.d")"
made=$(stat -c %y "$spaced/site/$page")
SOURCE_DATE_EPOCH=0 spaced_build >"$e2e_tmp/spaced.log" 2>&1 || fail "a folder with a space, again: $(tail -3 "$e2e_tmp/spaced.log")"
[[ $(stat -c %y "$spaced/site/$page") == "$made" ]] || fail "a folder with a space: nothing changed, yet the site was made again"
sleep 1
echo '.changed-source { }' >>"$sources/web/calendar.css"
SOURCE_DATE_EPOCH=0 spaced_build >"$e2e_tmp/spaced.log" 2>&1 || fail "a folder with a space, changed: $(tail -3 "$e2e_tmp/spaced.log")"
grep -qF '.changed-source{}' "$spaced/site/$page" || fail "a folder with a space: a changed source did not make the site again"
echo "ok: sources in a folder with spaces: made again when they change, and only then"
