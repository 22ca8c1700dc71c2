#!/usr/bin/env bash
# The overview on paper from the real program under Xvfb, on a laptop's screen of 1366 × 768:
# "Печат на всички растения…" in the plant list's context menu and Ctrl+P open Qt's print preview of every plant,
# in the calendar's colours, fitted to the page's width, beside the window, which stays as it
# was; Escape closes it. Ctrl+P in the preview opens Qt's print dialog, which with no printer
# offers a PDF file named after the page in the user's home; Enter prints there, on A4, and on
# Letter and A5, portrait and landscape, picked in the printer's properties by keys alone. Each
# file is read as paper is (tests/tools/print_check.py): one page of that paper, nothing on its
# edge, with every plant, month, colour, sign (in grey too), the legend and the day it was
# printed, from the program's clock.
#   print_e2e.sh PROGRAM PRINT_CHECK
# With POLLEN_PRINT_KEEP naming a folder, the preview's screenshot and the A4 PDF are kept there
# (preview.png, desktop.pdf), for the pictures of the README.
set -euo pipefail
program=$1 print_check=$2 keep=${POLLEN_PRINT_KEEP:-}
SCREEN_SIZE=1366x768x24
source "$(dirname "$0")/x11_lib.sh"
start_xvfb

export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
# Qt's own dialogs, the same on every machine; and no print server, whatever this machine has,
# so that the print dialog offers its PDF file as on a desktop with no printer.
export QT_QPA_PLATFORMTHEME= CUPS_SERVER="$e2e_tmp/no-print-server"
cd "$e2e_tmp"

files() { find "$HOME" -type f ! -path "$XDG_CONFIG_HOME/*" | sort; }

# The preview on screen shows the page in the calendar's colours: every level's and both
# stripes', each over a good part of a cell at least, inside the preview's window. It opens
# fitted to the page's width, where the signs read: the paper, white, spans most of the
# window's width below its tool bar.
check_preview() { # WINDOW WHAT
  local end=$(( SECONDS + 15 )) shot="$e2e_tmp/preview.png" x y w h counts colour missing page
  while :; do
    sleep 0.3
    read -r x y w h < <(window_geometry "$1")
    screenshot "$shot"
    counts=$(convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 -format %c histogram:info:-)
    missing=""
    for colour in "${level_colour[1]}" "${level_colour[2]}" "${level_colour[3]}" "${stripe_colour[0]}" "${stripe_colour[1]}"; do
      local n
      n=$(grep -i "$colour" <<<"$counts" | awk -F: '{ s += $1 } END { print s + 0 }')
      (( n >= 200 )) || missing+=" the colour $colour ($n pixels);"
    done
    page=$(convert "$shot" -crop "${w}x$(( h * 9 / 10 ))+${x}+$(( y + h / 10 ))" +repage -fill black +opaque white \
      -bordercolor black -border 1 -trim -format %w info:)
    (( page * 100 >= w * 85 )) || missing+=" the page's width (it is $page of the window's $w pixels);"
    [[ -z $missing ]] && break
    (( SECONDS < end )) || fail "$2: the preview lacks$missing"
  done
  (( w >= 400 && h >= 400 )) || fail "$2: the preview is only ${w} × ${h}"
  [[ -z $keep ]] || convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$keep/preview.png"
  echo "ok: $2: the preview (${w} × ${h}) shows the chart in every level's colour and both stripes, the page $page pixels wide"
}

# Prints from the window: Ctrl+P there and in the preview, then in Qt's print dialog the paper
# picked in the printer's properties, by keys alone, which do not change with the language:
# Tab to the paper's format, whose list runs in the order of Qt's page sizes (Letter first, A5
# just after A4, the first choice), and two more to its orientation. Enter prints, to the file
# the dialog offers, which is read on that paper.
print_on() { # PAPER ("A4", "A5 landscape": as the checker names them)
  local paper=${1% landscape} dialog properties end
  xdotool windowfocus --sync "$win"
  xdotool key ctrl+p
  preview=$(e2e_wait_others "print preview after Ctrl+P" 1)
  xdotool windowfocus --sync "$preview"
  xdotool key ctrl+p
  dialog=$(e2e_wait_others "print dialog after Ctrl+P in the preview" 2)
  sleep 1
  if [[ $1 != A4 ]]; then
    xdotool windowfocus --sync "$dialog"
    xdotool key Tab space
    properties=$(e2e_wait_others "the printer's properties" 3)
    xdotool windowfocus --sync "$properties"
    sleep 1
    xdotool key Tab
    case $paper in
      A5) xdotool key Down ;;
      Letter) xdotool key Home ;;
    esac
    [[ $1 != *landscape ]] || xdotool key Tab Tab Down
    xdotool key Return
    e2e_wait_others_count 2 "the printer's properties, after Enter did not close"
    xdotool windowfocus --sync "$dialog"
    # From the properties' button back to the printer's name, where Enter prints.
    xdotool key shift+Tab
    sleep 0.5
  fi
  xdotool key Return
  e2e_wait_others_count 0 "the print dialog and preview, after printing did not close"
  end=$(( SECONDS + 20 ))
  until [[ -s $pdf ]] && pdfinfo "$pdf" >/dev/null 2>&1; do
    (( SECONDS < end )) || fail "$1: no whole PDF at $pdf: $(files)"
    sleep 0.2
  done
  [[ $(files) == "$pdf" ]] || fail "$1: printing wrote more than the one file: $(files)"
  echo "ok: $1: printed to the file the dialog offered, $(wc -c <"$pdf") bytes"
  python3 "$print_check" --paper "$1" "$pdf" "Отпечатано на 20 април 2026 г." || fail "the page printed on $1: see above"
  [[ -z $keep || $1 != A4 ]] || cp "$pdf" "$keep/desktop.pdf"
  rm "$pdf"
}

start_program_at '2026-04-20 12:00:00' 150 "$program"
win=$(wait_window) || fail "no window: $(cat "$e2e_tmp/out.log")"
read -r wx wy ww wh < <(window_geometry "$win")
sleep 1

# The plant list's menu offers the print: its second item, after the plant's calendar file.
xdotool mousemove "$(first_plant_x 40)" "$(first_plant_y)" click 3
e2e_wait_others "menu after a right click on a plant" 1 >/dev/null
xdotool key Down Down Return
preview=$(e2e_wait_others "print preview from the menu" 1)
check_preview "$preview" "the menu's Печат на всички растения…"
xdotool windowfocus --sync "$preview"
xdotool key Escape
e2e_wait_others_count 0 "the print preview, after Escape did not close"
[[ -z $(files) ]] || fail "a preview closed wrote: $(files)"
echo "ok: Escape closed the preview and nothing was written"
check_strip 0 "the window's strip after the preview, the plant under the right click"

# Ctrl+P opens it too; Ctrl+P there opens the print dialog, whose Enter prints to the file it
# offers, on each paper.
xdotool windowfocus --sync "$win"
xdotool key ctrl+p
preview=$(e2e_wait_others "print preview after Ctrl+P" 1)
check_preview "$preview" "Ctrl+P"
xdotool windowfocus --sync "$preview"
xdotool key Escape
e2e_wait_others_count 0 "the print preview, after Escape did not close"
pdf="$HOME/Календар за полени – Всички растения.pdf"
for paper in A4 Letter A5 "A4 landscape" "Letter landscape" "A5 landscape"; do
  print_on "$paper"
done

read -r _ _ ww2 wh2 < <(window_geometry "$win")
[[ "${ww2}x$wh2" == "${ww}x$wh" ]] || fail "the window changed its size: ${ww}x$wh, then ${ww2}x$wh2"
check_strip 0 "the window's strip after printing"
e2e_close_program "$app" "$win"
# Ended well, with no word of a painter or printer that failed (nor, in a sanitized build, a leak).
[[ $exit_status -eq 0 ]] || fail "the program ended with status $exit_status: $(tail -5 "$e2e_tmp/out.log")"
if grep -iE "QPainter|QPrint|QPdf|LeakSanitizer|runtime error" "$e2e_tmp/out.log"; then
  fail "the program complained while printing (above)"
fi
echo "ok: the program ended with status 0 and no complaint"
