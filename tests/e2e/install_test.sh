#!/usr/bin/env bash
# `cmake --install` into an empty temporary prefix puts every file where desktops look for it,
# and nothing that only a Debian package wants (its copyright format, its changelog, manual
# pages it compressed itself): those are the package's alone. The desktop entry and metainfo
# pass their validators, the manual pages render.
#   install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
source "$(dirname "$0")/x11_lib.sh"
prefix=$e2e_tmp/prefix
mkdir "$prefix"

# Printing is a module that the program loads from its own folder, under the multiarch one.
expected=(
  bin/pollen-calendar
  "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pollen-calendar/print.so"
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/32x32/apps/$id.png"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/pollen-calendar.1
  share/man/bg/man1/pollen-calendar.1
  share/doc/pollen-calendar/LICENSE
)
[[ -z $(ls -A "$prefix") ]] || fail "the prefix is not empty before the install"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in "${expected[@]}"; do [[ -f "$prefix/$f" ]] || fail "missing $f"; done
[[ -x "$prefix/bin/pollen-calendar" ]] || fail "the program is not executable"
[[ $(stat -c %a "$prefix/${expected[1]}") == 644 ]] || fail "the print module is not mode 644, as a library is"
extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[[ -z "$extra" ]] || fail "unexpected files installed: $extra"
debian_only=$(cd "$prefix" && find . \( -name '*.gz' -o -name copyright -o -name 'changelog*' \) | sed 's|^\./||')
[[ -z $debian_only ]] || fail "a plain install puts down Debian's own files: $debian_only"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null || fail "metainfo"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "desktop entry names another icon"
grep -qx "Exec=pollen-calendar" "$prefix/share/applications/$id.desktop" || fail "desktop entry runs another program"
grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo has another id"
grep -q '<release version="1.00"' "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo lacks release 1.00"
identify -format '%w %h\n' "$prefix/share/icons/hicolor/32x32/apps/$id.png" | grep -qx '32 32' || fail "icon is not 32x32"
colours=$(identify -format '%k' "$prefix/share/icons/hicolor/32x32/apps/$id.png")
(( colours <= 256 )) || fail "icon has $colours colours"
# The manual pages render without a warning, the Bulgarian one in UTF-8.
for page in share/man/man1/pollen-calendar.1 share/man/bg/man1/pollen-calendar.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$prefix/$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" "SEE ALSO"; do
    [[ $page == */bg/* ]] && break
    grep -q "^$section" <<<"$rendered" || fail "$page has no $section"
  done
  [[ $page != */bg/* ]] || grep -q '^ИМЕ' <<<"$rendered" || fail "$page is not in Bulgarian"
  grep -q -- '--version' <<<"$rendered" || fail "$page does not name --version"
done
# The English page names the one file the program reads, and no longer says it reads none.
english=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$prefix/share/man/man1/pollen-calendar.1" 2>/dev/null)
sed -n '/^FILES/,/^EXIT STATUS/p' <<<"$english" | grep -qF qtbase_bg.qm || fail "the manual page's FILES does not name qtbase_bg.qm"
# Qt's translation covers the dialogs that the program opens, which Qt words itself.
for dialog in "the save dialog" "the print dialog and its preview"; do
  sed -n '/^FILES/,/^EXIT STATUS/p' <<<"$english" | tr -s ' \n' ' ' | grep -qF "$dialog" ||
    fail "the manual page's FILES does not say Qt's translation covers $dialog"
done
grep -qiF "reads no file" <<<"$english" && fail "the manual page says the program reads no file"
# What is written: the user's calendar files, and Qt's settings of its file dialog, named; and
# the plant list's menu that saves them.
sed -n '/^FILES/,/^EXIT STATUS/p' <<<"$english" | grep -qF QtProject.conf || fail "the manual page's FILES does not name QtProject.conf"
for words in "writes no file" "writes only"; do
  tr -s ' \n' ' ' <<<"$english" | grep -qiF -- "$words" && fail "the manual page says the program $words"
done
sed -n '/^DESCRIPTION/,/^OPTIONS/p' <<<"$english" | tr -s ' \n' ' ' | grep -qF "context menu" ||
  fail "the manual page's DESCRIPTION does not describe the plant list's context menu"
# Printing: the preview that Ctrl+P and the menu's item open, and the PDF file it may write.
for words in "Ctrl+P" "Печат на всички растения…" "print preview" "PDF file"; do
  sed -n '/^DESCRIPTION/,/^OPTIONS/p' <<<"$english" | tr -s ' \n' ' ' | grep -qF -- "$words" ||
    fail "the manual page's DESCRIPTION does not say '$words'"
done
sed -n '/^FILES/,/^EXIT STATUS/p' <<<"$english" | tr -s ' \n' ' ' | grep -qF "PDF file" ||
  fail "the manual page's FILES does not say that the program may write a PDF file"
# The Bulgarian page says what the English one says: as many sections, and each of its facts.
bulgarian=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$prefix/share/man/bg/man1/pollen-calendar.1" 2>/dev/null | tr -s " ")
(( $(grep -cE '^[^ ]' <<<"$bulgarian") == $(grep -cE '^[^ ]' <<<"$english") )) ||
  fail "the manual pages have different sections: $(grep -E '^[^ ]' <<<"$bulgarian" | tr '\n' '|')"
for words in "-style=" "-stylesheet=" "-platform=" "следващ аргумент" "не приема файл" qt6-translations-l10n \
             "настройки и тези на работната среда" LC_MESSAGES qtbase_bg.qm QtProject.conf "контекстното меню" \
             "записва файловете с календар" \
             "диалогът за запис, диалогът за печат и прегледът преди печат" \
             "Ctrl+P" "Печат на всички растения…" "прегледа преди печат" "файл PDF" \
             "който може да се внесе в календарна програма" "в предупреждение се посочват файлът и причината" \
             "чрез екранните четци"; do
  grep -qF -- "$words" <<<"$(tr -s ' \n' ' ' <<<"$bulgarian")" || fail "the Bulgarian manual page does not say '$words'"
done
for words in "не записва файлове" "записва само" "календарът на потребителя да внесе" "предупреждение казва" \
             "и на екранните четци"; do
  grep -qF -- "$words" <<<"$(tr -s ' \n' ' ' <<<"$bulgarian")" && fail "the Bulgarian manual page says '$words'"
done
# Each exit status means the same on both pages: what the English one names, the Bulgarian one
# names too, in the words of the program's own messages where it has them.
# English words | Bulgarian words
while IFS='|' read -r en bg; do
  en=$(trim "$en") bg=$(trim "$bg")
  sed -n '/^EXIT STATUS/,/^SEE ALSO/p' <<<"$english" | tr -s ' \n' ' ' | grep -qiF -- "$en" ||
    fail "the English manual page's EXIT STATUS does not say '$en'"
  sed -n '/^КОД ПРИ ЗАВЪРШВАНЕ/,/^ВИЖТЕ СЪЩО/p' <<<"$bulgarian" | tr -s ' \n' ' ' | grep -qiF -- "$bg" ||
    fail "the Bulgarian manual page's exit statuses do not say '$bg', as the English one says '$en'"
done <<'TABLE'
window was closed | прозорецът е затворен
No display could be opened | не може да се отвори дисплей
window system could not be reached | няма връзка с графичната система
platform plugin | платформеният модул
one line on standard error | на един ред в стандартния изход за грешки
Usage error | грешка в употребата
TABLE
# Every text of the metainfo and the desktop entry that a software centre or a menu shows has
# its Bulgarian beside it.
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for tag in name summary developer_name p caption; do
  plain=$(grep -cE "<$tag>" "$metainfo" || true) bg=$(grep -cE "<$tag xml:lang=\"bg\">" "$metainfo" || true)
  (( plain > 0 && plain == bg )) || fail "the metainfo has $plain <$tag> and $bg in Bulgarian"
done
entry=$prefix/share/applications/$id.desktop
for key in Name GenericName Comment Keywords; do
  grep -q "^$key=" "$entry" && grep -q "^$key\[bg\]=" "$entry" || fail "the desktop entry's $key has no Bulgarian"
done
grep -q 'MIT License' "$prefix/share/doc/pollen-calendar/LICENSE" || fail "the licence installed is not the MIT licence"
echo "ok: ${#expected[@]} files installed and valid"
