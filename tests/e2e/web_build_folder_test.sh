#!/usr/bin/env bash
# The web build empties its site folder before it fills it, so it must take only a folder that
# is new, empty or its own: never a clone, a home folder or a file, whose contents stay as they
# were. A folder it made it builds into again. One build folder serves every try, as a user's
# `make web WEB_SITE=...` does.
#   web_build_folder_test.sh
set -euo pipefail
web="$(cd "$(dirname "$0")/../.." && pwd)/web"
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
[[ -f $e2e_tmp/site/index.html ]] || fail "a new folder: no page built"
made=$(stat -c %Y.%y "$e2e_tmp/site/index.html")
build_into "$e2e_tmp/site" >"$e2e_tmp/second.log" 2>&1 || fail "its own folder again: $(tail -3 "$e2e_tmp/second.log")"
[[ $(stat -c %Y.%y "$e2e_tmp/site/index.html") == "$made" ]] || fail "nothing changed, yet the site was made again"
echo "ok: a new folder built; built again, left as it was"

# Another folder, and then the first one again: the build knows every folder it made, and
# makes it afresh, with nothing left in it that the build did not write.
build_into "$e2e_tmp/other-site" >"$e2e_tmp/third.log" 2>&1 || fail "another new folder: $(tail -3 "$e2e_tmp/third.log")"
touch "$e2e_tmp/site/left-over"
build_into "$e2e_tmp/site" >"$e2e_tmp/fourth.log" 2>&1 || fail "its first folder once more: $(tail -3 "$e2e_tmp/fourth.log")"
[[ -f $e2e_tmp/site/index.html && ! -e $e2e_tmp/site/left-over ]] || fail "its first folder once more: not rebuilt afresh"
echo "ok: each folder the build made taken again"
