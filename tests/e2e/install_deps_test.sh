#!/usr/bin/env bash
# The install step on a system that is not Debian: with no dpkg (nor apt) on the path, `make deps`
# and tools/install-deps.sh say which packages they could not check and go on, with status 0,
# and name a missing compiler, CMake or make.
#   install_deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
source "$(dirname "$0")/x11_lib.sh"

# A path with every program of this machine but Debian's package tools.
elsewhere="$e2e_tmp/bin"
mkdir "$elsewhere"
for dir in /usr/local/bin /usr/bin /bin; do
  for tool in "$dir"/*; do
    name=${tool##*/}
    [[ ! -e $tool || $name == dpkg* || $name == apt* || -e $elsewhere/$name ]] || ln -s "$tool" "$elsewhere/$name"
  done
done
! PATH=$elsewhere command -v dpkg-query >/dev/null || fail "dpkg-query is still on the path"

for mode in run test; do
  status=0
  PATH=$elsewhere timeout -k 5 30 bash "$source_dir/tools/install-deps.sh" "$mode" >"$e2e_tmp/out" 2>"$e2e_tmp/err" || status=$?
  [[ $status -eq 0 ]] || fail "install-deps.sh $mode with no dpkg: status $status: $(cat "$e2e_tmp/err")"
  grep -q 'no dpkg-query here' "$e2e_tmp/err" && grep -qw 'qt6-base-dev' "$e2e_tmp/err" ||
    fail "install-deps.sh $mode with no dpkg does not say what it did not check: $(cat "$e2e_tmp/err")"
  echo "ok: install-deps.sh $mode with no dpkg: $(head -c 120 "$e2e_tmp/err")..."
done

# Every mode the script's head lists is taken, and a wrong one is refused with a usage line
# that names each of them.
modes=$(sed -n 's/^#   install-deps\.sh \([a-z0-9]*\) .*/\1/p' "$source_dir/tools/install-deps.sh")
[[ -n $modes ]] || fail "install-deps.sh lists no modes in its head"
status=0
PATH=$elsewhere timeout -k 5 30 bash "$source_dir/tools/install-deps.sh" frobnicate >/dev/null 2>"$e2e_tmp/err" || status=$?
[[ $status -eq 2 ]] || fail "install-deps.sh frobnicate: status $status, expected 2"
usage=$(head -n1 "$e2e_tmp/err")
for mode in $modes; do
  [[ $usage =~ [\ \|]$mode(\||$) ]] || fail "the usage line does not name '$mode': $usage"
  status=0
  PATH=$elsewhere timeout -k 5 30 bash "$source_dir/tools/install-deps.sh" "$mode" >/dev/null 2>"$e2e_tmp/err" || status=$?
  [[ $status -eq 0 ]] || fail "install-deps.sh $mode with no dpkg: status $status: $(cat "$e2e_tmp/err")"
done
echo "ok: install-deps.sh takes $(tr '\n' ' ' <<<"$modes")and names them all in its usage line: $usage"

# Without a compiler besides, it names it.
rm "$elsewhere/c++"
PATH=$elsewhere timeout -k 5 30 bash "$source_dir/tools/install-deps.sh" run 2>"$e2e_tmp/err" ||
  fail "install-deps.sh with no dpkg and no c++: status $?"
grep -q 'not on the path: c++' "$e2e_tmp/err" || fail "a missing c++ is not named: $(cat "$e2e_tmp/err")"
echo "ok: a missing compiler is named"

# make's own step, as `make`, `make build` and `make run` take it first.
status=0
PATH=$elsewhere timeout -k 5 30 make -s -C "$source_dir" deps >"$e2e_tmp/out" 2>"$e2e_tmp/err" || status=$?
[[ $status -eq 0 ]] || fail "make deps with no dpkg: status $status: $(cat "$e2e_tmp/err")"
echo "ok: make deps with no dpkg goes on"
