#!/usr/bin/env bash
# The README's pictures of the sheets on paper: the overview as the page prints it in Chromium
# and as the desktop prints it, the allergist's sheet and the blank paper diary, each as a PNG
# of its PDF in colour and in grey, and the desktop's print preview, all made by the print tests
# themselves, which check each before it is kept.
#   print-pictures.sh BUILD SITE DOCS
set -euo pipefail
build=$(cd "$1" && pwd) site=$(cd "$2" && pwd) docs=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
keep=$(mktemp -d)
trap 'rm -rf "$keep"' EXIT
POLLEN_PRINT_KEEP=$keep POLLEN_WINDOW_LAYOUT=$build/tests/window_layout POLLEN_LIBFAKETIME=${POLLEN_LIBFAKETIME:-$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n1)} \
  bash "$here/tests/e2e/print_e2e.sh" "$build/window/pollen-calendar" "$here/tests/tools/print_check.py"
POLLEN_PRINT_KEEP=$keep node "$here/tests/web/print.mjs" "$site" chromium
POLLEN_PRINT_KEEP=$keep node "$here/tests/web/diary_print.mjs" "$site" chromium
# 80 dots an inch: the whole sheet, 661 x 935 pixels, every sign still in sight.
picture() { # PDF NAME [-gray]
  pdftoppm -r 80 -png -singlefile ${3:-} "$1" "$keep/$2"
  cp "$keep/$2.png" "$docs/$2.png"
}
picture "$keep/chromium-0.pdf" print-color
picture "$keep/chromium-0.pdf" print-grey -gray
picture "$keep/chromium-3.pdf" print-mine-color
picture "$keep/desktop.pdf" print-desktop-color
picture "$keep/desktop.pdf" print-desktop-grey -gray
picture "$keep/diary-chromium-0.pdf" diary-sheet-color
picture "$keep/diary-chromium-0.pdf" diary-sheet-grey -gray
picture "$keep/diary-chromium-2.pdf" diary-blank-color
picture "$keep/diary-chromium-2.pdf" diary-blank-grey -gray
cp "$keep/preview.png" "$docs/print-preview.png"
echo "print-pictures: written to $docs"
