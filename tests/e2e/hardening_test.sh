#!/usr/bin/env bash
# The hardening flags as a table of configurations: with nothing passed, the program gets
# them all; what a packager passes in CPPFLAGS, CXXFLAGS or LDFLAGS is used as given and not
# overridden; a compiler that fortifies of its own is not told another level; the package is
# stripped with the toolchain's strip, not with the first on the path, and where there is none
# the program still configures. Each case configures the
# project afresh and reads its compile and link commands; one file is compiled besides.
#   hardening_test.sh SOURCE_DIR CXX_COMPILER
set -euo pipefail
source_dir=$1 compiler=$2
source "$(dirname "$0")/x11_lib.sh"
work=$e2e_tmp

# A compiler that defines _FORTIFY_SOURCE=3 on its own, as Ubuntu's GCC does when optimising
# (beside the usual binutils), and a strip on the path that is not the toolchain's.
mkdir "$work/bin" "$work/cc"
printf '#!/bin/sh\nexec %q -D_FORTIFY_SOURCE=3 "$@"\n' "$compiler" >"$work/cc/fortifying-c++"
ln -s "$(command -v strip)" "$work/cc/strip"
printf '#!/bin/sh\necho "the strip on the path ran" >&2\nexit 1\n' >"$work/bin/strip"
chmod +x "$work/cc/fortifying-c++" "$work/bin/strip"

# description | environment (- for none) | compiler (- for the usual)
#   | the window's compile command has | has not | the program's link has | has not
cases=$(cat <<'TABLE'
nothing passed | - | - | -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection -Werror=format-security | - | -Wl,-z,relro -Wl,-z,now | -
CPPFLAGS fortify at 3 | CPPFLAGS=-D_FORTIFY_SOURCE=3 | - | -D_FORTIFY_SOURCE=3 -fstack-protector-strong | -D_FORTIFY_SOURCE=2 | -Wl,-z,now | -
CXXFLAGS as dpkg-buildflags gives them | CXXFLAGS=-g~-O2~-fstack-protector-strong~-Wformat~-Werror=format-security | - | -fstack-protector-strong -Werror=format-security -fstack-clash-protection | - | -Wl,-z,relro | -
CXXFLAGS another stack protector | CXXFLAGS=-O2~-fstack-protector-all | - | -fstack-protector-all | -fstack-protector-strong | - | -
CXXFLAGS no stack clash protection | CXXFLAGS=-O2~-fno-stack-clash-protection | - | -fno-stack-clash-protection | -fstack-clash-protection | - | -
LDFLAGS lazy binding | LDFLAGS=-Wl,-z,lazy | - | - | - | -Wl,-z,lazy -Wl,-z,relro | -Wl,-z,now
a compiler that fortifies of its own | - | fortifying | -fstack-protector-strong | -D_FORTIFY_SOURCE=2 | - | -
TABLE
)

n=0
while IFS='|' read -r what envs cxx has hasnot links linksnot; do
  n=$((n + 1))
  what=$(trim "$what") envs=$(trim "$envs") cxx=$(trim "$cxx") has=$(trim "$has") hasnot=$(trim "$hasnot")
  links=$(trim "$links") linksnot=$(trim "$linksnot")
  build="$work/build$n"
  environment=(-u CPPFLAGS -u CXXFLAGS -u LDFLAGS PATH="$work/bin:$PATH")
  # The table writes spaces inside a value as ~.
  [[ $envs == - ]] || environment+=("${envs//\~/ }")
  if [[ $cxx == fortifying ]]; then
    environment+=(CXX="$work/cc/fortifying-c++")
    fortified=$build
  else
    environment+=(CXX="$compiler")
  fi
  env "${environment[@]}" timeout -k 5 120 cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$build.log" 2>&1 ||
    fail "$what: configuring failed: $(tail -5 "$build.log")"
  command=$(grep -o '"command": "[^"]*window/palette_ink.cpp[^"]*"' "$build/compile_commands.json" | head -n1)
  [[ -n $command ]] || fail "$what: no compile command for window/palette_ink.cpp"
  link=$(cat "$build/window/CMakeFiles/pollen-calendar.dir/link.txt")
  for flag in $has; do [[ $flag == - ]] || grep -qF -- " $flag" <<<"$command" || fail "$what: the compile lacks $flag: $command"; done
  for flag in $hasnot; do [[ $flag == - ]] || ! grep -qF -- " $flag" <<<"$command" || fail "$what: the compile has $flag: $command"; done
  for flag in $links; do [[ $flag == - ]] || grep -qF -- "$flag" <<<"$link" || fail "$what: the link lacks $flag: $link"; done
  for flag in $linksnot; do [[ $flag == - ]] || ! grep -qF -- "$flag" <<<"$link" || fail "$what: the link has $flag: $link"; done
  # The package's strip is the toolchain's.
  grep -qF "$work/bin/strip" "$build/strip-for-package.cmake" && fail "$what: the package would be stripped with the strip on the path"
  echo "ok: $what"
done <<<"$cases"

# No strip beside the compiler, as on a system that has none: the program still configures; only
# a package cannot be made, and says why.
build="$work/no-strip"
env -u CPPFLAGS -u CXXFLAGS -u LDFLAGS CXX="$compiler" timeout -k 5 120 cmake -S "$source_dir" -B "$build" \
  -DCMAKE_STRIP= -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >"$build.log" 2>&1 ||
  fail "with no strip, configuring failed: $(tail -5 "$build.log")"
grep -q 'No strip beside the compiler' "$build.log" || fail "with no strip, configuring did not say so: $(cat "$build.log")"
mkdir -p "$work/staging/usr/bin"
cp "$build/CMakeCache.txt" "$work/staging/usr/bin/program"
status=0
cmake -DCPACK_TEMPORARY_INSTALL_DIRECTORY="$work/staging" -P "$build/strip-for-package.cmake" >"$work/package.log" 2>&1 ||
  status=$?
(( status != 0 )) && grep -q 'cannot be stripped' "$work/package.log" ||
  fail "with no strip, making a package: status $status, $(cat "$work/package.log")"
echo "ok: with no strip the program configures, and a package says it cannot be stripped"

# Compiled for real with the fortifying compiler: not one redefinition.
[[ -n ${fortified:-} ]] || fail "no case of the table uses the fortifying compiler"
build=$fortified
env PATH="$work/bin:$PATH" timeout -k 5 120 make -C "$build/calendar" seasons.cpp.o VERBOSE=1 >"$work/compile.log" 2>&1 ||
  fail "compiling with the fortifying compiler: $(tail -5 "$work/compile.log")"
! grep -q 'redefined' "$work/compile.log" || fail "a redefinition: $(grep -A2 redefined "$work/compile.log" | head -5)"
echo "ok: a file compiled with the fortifying compiler, with no redefinition"
