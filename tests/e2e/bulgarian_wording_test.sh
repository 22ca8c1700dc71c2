#!/usr/bin/env bash
# Every Bulgarian text a reader meets outside the window: --help, each kind of message on
# standard error, the manual page as man shows it, the metainfo, the desktop entry and the
# desktop program's page of the docs, each held against the slips of wording in
# bulgarian_wording.py.
#   bulgarian_wording_test.sh PROGRAM SOURCE_DIR BUILD_DIR APP_ID
set -euo pipefail
program=$1 source_dir=$2 build=$3 id=$4
here=$(dirname "$0")
source "$here/x11_lib.sh"
texts=$e2e_tmp/texts
mkdir "$texts"

# The program in Bulgarian, with no display: nothing here needs one, and its lack is one of
# the messages. Each run's standard output and error go to the file named.
bulgarian() { # FILE [VARIABLE=VALUE...] -- [ARGUMENTS...]
  local file=$1 vars=()
  shift
  while [[ $1 != -- ]]; do vars+=("$1"); shift; done
  shift
  env -u LC_ALL -u LC_MESSAGES -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=bg_BG.UTF-8 "${vars[@]}" \
    timeout -k 5 30 "$program" "$@" >"$texts/$file" 2>&1 </dev/null || true
  [[ -s $texts/$file ]] || fail "$file: the program said nothing"
}
bulgarian help -- --help
bulgarian unknown-option -- --bogus
bulgarian argument -- calendar.txt
bulgarian missing-value -- -style
bulgarian value-given -- --help=1
bulgarian joined-value -- -platform=xcb
bulgarian no-display --
bulgarian no-window-system QT_QPA_PLATFORM=nonexistent --

LC_ALL=C.UTF-8 MANWIDTH=200 timeout -k 5 30 man -E UTF-8 -l "$source_dir/resources/man/bg/pollen-calendar.1" \
  >"$texts/manual-page" 2>/dev/null || fail "the Bulgarian manual page does not render"
# The metainfo's and the desktop entry's Bulgarian, as a software centre and a menu show it.
"${POLLEN_PYTHON:-python3}" - "$build/resources/$id.metainfo.xml" >"$texts/metainfo" <<'EOF'
import sys
import xml.etree.ElementTree as ET
for element in ET.parse(sys.argv[1]).iter():
    if element.get("{http://www.w3.org/XML/1998/namespace}lang") == "bg":
        print(" ".join("".join(element.itertext()).split()))
EOF
sed -n 's/^[A-Za-z]*\[bg\]=//p' "$build/resources/$id.desktop" >"$texts/desktop-entry"
# The desktop program's page in Bulgarian, from its heading to the next, as a reader of the
# docs meets it.
sed -n '/^## На български$/,/^## /{/^## /d;p}' "$source_dir/docs/desktop.md" >"$texts/desktop-docs"

"${POLLEN_PYTHON:-python3}" "$here/bulgarian_wording.py" "$texts" || fail "slips of wording in the Bulgarian texts"
echo "ok: no slip of wording in the Bulgarian texts"
