"""What the printed sheets of the pollen calendar are read with, as a person reads paper, by
poppler-utils: the words and their places (pdftotext -bbox), which of them are bold (pdftohtml),
the page (pdfinfo), and the pixels in colour and in grey (pdftoppm, whose grey is what a
greyscale printer gives). The chart of plants by half-months, with its headers, cells, signs and
legend, is read the same way on every sheet; what a sheet holds besides, its own checker reads."""
import html
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WRITTEN = os.path.join(HERE, "..", "data", "written_calendar.txt")

# The colours the calendar promises, as its users were told them.
STRIPES = ("#FFE0C0", "#FFC080")
LEVEL_COLOURS = ("", "#80FF80", "#FF00FF", "#FF0000")
SIGNS = ("", "+", "++", "+++")
LEGEND = ("Слабо", "Умерено", "Силно")
MONTHS = ("I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII")
# The months' headers by turns, I, IV, VII and X in the first.
MONTH_COLOURS = ("#80FF80", "#80FFFF", "#FF80FF")
MY_PLANTS = "Моите растения"
HALVES_EXPLAINED = "I – от 1 до 15 число; II – от 16 число до края на месеца"
MY_PLANTS_EXPLAINED = "Моите растения: най-силната степен сред тях във всяка половина на месеца"
DPI = 100
GREY_DPI = 200  # a sign's strokes several pixels wide
# The papers a sheet is printed on, portrait, in millimetres: ISO 216's A4 and A5 and ANSI's
# Letter (8.5 by 11 inches).
PAPERS = {"A4": (210.0, 297.0), "A5": (148.0, 210.0), "Letter": (215.9, 279.4)}
A4_POINTS = (595.28, 841.89)
# A printer leaves the paper's edge blank: nothing is drawn this close to it (millimetres).
EDGE = 5.0
# A sign reads in grey at this contrast at least (WCAG 2.1's for text), and the sheet's last
# line stands below this share of the page's height.
LEAST_CONTRAST = 4.5
FILLED = 0.70
# A name stands this far inside the line round its box at least, so that no letter touches it;
# the legend's signs and words stand this far apart at least.
LEAST_INSET_MM = 1.0
LEAST_GAP_MM = 2.0


class Fault(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Fault(message)


def written_calendar():
    plants = []
    with open(WRITTEN, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                name, levels = line.split("\t")
                plants.append((name, [int(c) for c in levels]))
    return plants


def run(*command):
    result = subprocess.run(command, capture_output=True, timeout=60)
    check(result.returncode == 0, f"{command[0]} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


def words_of(pdf):
    """Every word with its box in points: (text, x0, y0, x1, y1)."""
    text = run("pdftotext", "-bbox", pdf, "-").decode("utf-8")
    found = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>', text):
        found.append((html.unescape(m.group(5)), *map(float, m.group(1, 2, 3, 4))))
    return found


def styled_runs(pdf):
    """Every run of text with whether its font is bold, as pdftohtml tells a bold font from a
    regular one: (text, bold, x0, y0), in points."""
    xml = run("pdftohtml", "-xml", "-i", "-q", "-stdout", "-zoom", "1", pdf).decode("utf-8")
    found = []
    for m in re.finditer(r'<text top="(-?\d+)" left="(-?\d+)"[^>]*>(.*?)</text>', xml):
        inner = m.group(3)
        found.append((html.unescape(re.sub(r"</?[bi]>", "", inner)), inner.startswith("<b>"), int(m.group(2)),
                      int(m.group(1))))
    return found


def read_pnm(path):
    """A binary PPM or PGM: (width, height, channels, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"(P[56])\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    check(m is not None, f"{path} is not a binary PPM or PGM")
    width, height = int(m.group(2)), int(m.group(3))
    return width, height, 3 if m.group(1) == b"P6" else 1, data[m.end():]


def render(pdf, folder, grey, dpi=None):
    base = os.path.join(folder, "grey" if grey else "colour")
    dpi = dpi or (GREY_DPI if grey else DPI)
    run("pdftoppm", "-r", str(dpi), "-singlefile", *(["-gray"] if grey else []), pdf, base)
    return read_pnm(base + (".pgm" if grey else ".ppm"))


def colour_at(image, x, y):
    width, _, channels, data = image
    i = (int(y) * width + int(x)) * channels
    return "#%02X%02X%02X" % tuple(data[i:i + 3])


def strokes(image, x0, y0, x1, y1):
    """The upright strokes of black in the box (in pixels) of the grey image, from left to right:
    runs of columns with several nearly black pixels. A "+" has one, its bar too thin to count,
    and no level's grey (red's, the darkest, is about 30 %) comes near black."""
    width, _, _, data = image
    count, inside = 0, False
    for x in range(int(x0), int(x1)):
        dark = sum(1 for y in range(int(y0), int(y1)) if data[y * width + x] < 50)
        if dark >= 4 and not inside:
            count += 1
        inside = dark >= 4
    return count


def luminance(grey):
    c = grey / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def grey_contrast(image, x0, y0, x1, y1, lightest_ground=False):
    """How a mark reads in the box (in pixels) of the grey image: its darkest pixel against the
    ground it stands on, the commonest shade of the box (or its lightest, for a mark that fills
    most of the box), as WCAG measures contrast."""
    width, _, _, data = image
    shades = {}
    for y in range(int(y0), int(y1)):
        for x in range(int(x0), int(x1)):
            shade = data[y * width + x]
            shades[shade] = shades.get(shade, 0) + 1
    ground = max(shades) if lightest_ground else max(shades, key=shades.get)
    ink = min(shades)
    light, dark = max(luminance(ground), luminance(ink)), min(luminance(ground), luminance(ink))
    return (light + 0.05) / (dark + 0.05)


def px(points, dpi=DPI):
    return points * dpi / 72.0


def lines_of(words):
    """The words grouped by line (their vertical middles within 2 points), top to bottom."""
    lines = []
    for w in sorted(words, key=lambda w: ((w[2] + w[4]) / 2, w[1])):
        middle = (w[2] + w[4]) / 2
        if lines and abs(lines[-1][0] - middle) < 2.0:
            lines[-1][1].append(w)
        else:
            lines.append([middle, [w]])
    return [(middle, sorted(ws, key=lambda w: w[1])) for middle, ws in lines]


def text_of(ws):
    """A line's words as the eye reads them: a no-break space is a space."""
    return " ".join(w[0] for w in ws).replace("\xa0", " ")


def paper_points(paper):
    """A paper named as "A5" or "A5 landscape": its width and height in points."""
    name, _, orientation = paper.partition(" ")
    check(name in PAPERS and orientation in ("", "portrait", "landscape"), f"no paper {paper!r}")
    width, height = (mm * 72 / 25.4 for mm in PAPERS[name])
    return (height, width) if orientation == "landscape" else (width, height)


def one_page(pdf, paper="A4"):
    """One page, of the paper named; its width and height in points."""
    info = run("pdfinfo", pdf).decode("utf-8", errors="replace")
    pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
    check(pages and pages.group(1) == "1", f"one page: pdfinfo says {pages.group(1) if pages else info}")
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    expected = paper_points(paper)
    check(size and all(abs(float(size.group(i + 1)) - expected[i]) < 1.5 for i in range(2)),
          f"one {paper} page ({expected[0]:.2f} x {expected[1]:.2f} pts): {size.group(0) if size else info}")
    print(f"ok: one {paper} page ({size.group(1)} x {size.group(2)} pts)")
    return expected


def one_a4_page(pdf):
    one_page(pdf, "A4")


def filled(words, height=A4_POINTS[1]):
    """The sheet's last line stands below 70 % of the page's height."""
    bottom = max(w[4] for w in words)
    check(bottom >= FILLED * height, f"the sheet fills its page: its last line ends at {bottom / height:.0%}")
    print(f"ok: the last line ends at {bottom / height:.0%} of the page's height")


def inside(words, page, colour):
    """Nothing stands outside the page or on its edge, which a printer leaves blank: every word
    within it, and the colour image (at DPI) white there."""
    width, height = page
    edge = EDGE * 72 / 25.4
    for w in words:
        check(w[1] >= edge and w[2] >= edge and w[3] <= width - edge and w[4] <= height - edge,
              f"{w[0]!r} at {w[1]:.0f},{w[2]:.0f} to {w[3]:.0f},{w[4]:.0f} pts, within {EDGE:.0f} mm of the "
              f"page's edge or beyond it ({width:.0f} x {height:.0f} pts)")
    image_width, image_height, channels, data = colour
    band = round(px(edge))
    for y in range(image_height):
        xs = range(image_width) if y < band or y >= image_height - band else \
            [*range(band), *range(image_width - band, image_width)]
        for x in xs:
            i = (y * image_width + x) * channels
            check(data[i:i + channels] == b"\xff" * channels,
                  f"the page's edge is drawn on at {x / DPI * 25.4:.1f},{y / DPI * 25.4:.1f} mm: {colour_at(colour, x, y)}")
    print(f"ok: every word and mark within the page, {EDGE:.0f} mm of its edge left blank")


def chosen_rows(chosen, every_plant=False):
    """The plants' rows a sheet shows for the plants chosen: those alone (all ten for none), or
    with `every_plant` all ten; with the row of my plants and their strongest levels under them
    where some are chosen."""
    plants = written_calendar()
    names = [name for name, _ in plants]
    for name in chosen:
        check(name in names, f"no plant {name!r} in the written calendar")
    rows = [(name, levels) for name, levels in plants if every_plant or not chosen or name in chosen]
    if chosen:
        mine = [levels for name, levels in plants if name in chosen]
        rows.append((MY_PLANTS, [max(levels[p] for levels in mine) for p in range(24)]))
    return rows


def read_chart(lines, at, rows, colour, grey, grey_dpi=GREY_DPI):
    """The chart from line `at`: the months, the 24 half-months under them, then a row for each
    plant, its name and its cells' signs, each cell in its colour and its sign reading in grey
    (rendered at `grey_dpi`). Gives the half-months' middles (points), their pitch and the line
    after the rows."""
    texts = [text_of(ws) for _, ws in lines]
    check(texts[at] == " ".join(MONTHS), f"the twelve months' numerals on line {at + 1}: {texts}")
    halves = lines[at + 1][1]
    check([w[0] for w in halves] == ["I", "II"] * 12, f"the half-months under the months: {texts[at + 1]}")
    columns = [(w[1] + w[3]) / 2 for w in halves]
    months = lines[at][1]
    for m, w in enumerate(months):
        middle = (w[1] + w[3]) / 2
        check(columns[2 * m] < middle < columns[2 * m + 1], f"month {MONTHS[m]} stands over its two halves")
    pitch = (columns[-1] - columns[0]) / 23
    print("ok: the twelve months over their 24 halves")
    # Each header's colour clear of its numeral: off its middle, towards its top right. The two
    # rows of headers are as tall as the distance between their lines of numerals.
    month_middle, half_middle = lines[at][0], lines[at + 1][0]
    header = half_middle - month_middle
    for m, w in enumerate(months):
        seen = colour_at(colour, px((w[1] + w[3]) / 2 + pitch * 0.3), px(month_middle - header * 0.3))
        check(seen == MONTH_COLOURS[m % 3], f"month {MONTHS[m]}'s header: {seen}, expected {MONTH_COLOURS[m % 3]}")
    for period, middle in enumerate(columns):
        seen = colour_at(colour, px(middle + pitch * 0.3), px(half_middle - header * 0.25))
        check(seen == STRIPES[period % 2], f"half-month {period + 1}'s header: {seen}, expected {STRIPES[period % 2]}")
    print("ok: each month's header in its colour, each half-month's in its stripe")

    body = lines[at + 2:]
    check(len(body) >= len(rows), f"{len(rows)} rows: {texts[at + 2:]}")
    middles = [m for m, _ in body[:len(rows)]]
    row_pitch = (middles[-1] - middles[0]) / (len(rows) - 1) if len(rows) > 1 else pitch * 1.5
    least = None
    for (middle, ws), (name, levels) in zip(body, rows):
        header = [w for w in ws if w[1] < columns[0] - pitch / 2]
        check(text_of(header) == name, f"the row of {name}: {text_of(ws)}")
        inset = inset_mm(grey, header[0][1], middle, grey_dpi)
        check(inset >= LEAST_INSET_MM, f"the row of {name}: its name {inset:.2f} mm inside its box's line")
        # The signs by column: a word of several signs side by side is shared out by its letters.
        signs = [""] * 24
        boxes = [None] * 24
        for w in ws[len(header):]:
            check(set(w[0]) == {"+"}, f"{name}: only signs in the cells, found {w[0]!r}")
            share = (w[3] - w[1]) / len(w[0])
            for k in range(len(w[0])):
                centre = w[1] + share * (k + 0.5)
                column = round((centre - columns[0]) / pitch)
                check(0 <= column < 24 and abs(columns[column] - centre) < pitch / 2, f"{name}: a sign off the chart")
                signs[column] += "+"
                boxes[column] = w
        for period, level in enumerate(levels):
            at_cell = f"{name}, half-month {period + 1}"
            check(signs[period] == SIGNS[level], f"{at_cell}: sign {signs[period]!r}, expected {SIGNS[level]!r}")
            # The colour clear of the sign, a little inside the cell's top edge.
            expected = LEVEL_COLOURS[level] if level else STRIPES[period % 2]
            seen = colour_at(colour, px(columns[period]), px(middle - row_pitch * 0.4))
            check(seen == expected, f"{at_cell}: colour {seen}, expected {expected}")
            # In grey, the sign's strokes in the cell, clear of its edges: one for each "+".
            box = (px(columns[period] - pitch * 0.42, grey_dpi), px(middle - row_pitch * 0.3, grey_dpi),
                   px(columns[period] + pitch * 0.42, grey_dpi), px(middle + row_pitch * 0.3, grey_dpi))
            count = strokes(grey, *box)
            check(count == level, f"{at_cell}: in grey {count} signs, expected {level} ({SIGNS[level]!r})")
            if level:
                w = boxes[period]
                contrast = grey_contrast(grey, px(w[1] - 1, grey_dpi), px(w[2], grey_dpi), px(w[3] + 1, grey_dpi),
                                         px(w[4], grey_dpi))
                check(contrast >= LEAST_CONTRAST, f"{at_cell}: its sign reads at {contrast:.1f}:1 in grey")
                least = contrast if least is None else min(least, contrast)
    print(f"ok: {len(rows)} rows of 24 cells, each in its colour and with its sign, which reads in grey too"
          + (f" (at {least:.1f}:1 at the least)" if least else ""))
    return columns, pitch, at + 2 + len(rows)


def check_name_weights(pdf, lines, at, rows):
    """The chart's rows, as read_chart reads them from line `at`: each plant's name in the
    text's type, my plants' in bold."""
    runs = styled_runs(pdf)
    for (_, ws), (name, _) in zip(lines[at + 2:], rows):
        # The name's runs: a browser may set each word, and each space, as a run of its own.
        first, last = ws[0], ws[len(name.split()) - 1]
        found = [r for r in runs if abs(r[3] - first[2]) < 1.5 and first[1] - 1.5 < r[2] < last[3]]
        check(" ".join("".join(r[0] for r in found).split()) == name, f"the row of {name}: pdftohtml reads {found}")
        expected = name == MY_PLANTS
        weights = {r[1] for r in found}
        check(weights == {expected}, f"the row of {name}: its name {'regular' if expected else 'bold'}, expected "
              f"{'bold' if expected else 'regular'}")
    print("ok: the plants' names in the text's type, my plants' in bold")


def inset_mm(grey, x, y, grey_dpi=GREY_DPI):
    """How far inside the line round its box a text starting at `x` (points) stands, on the
    line through `y`: from the first dark pixel of that line, the box's left edge, seen from the
    paper's left."""
    width, _, _, data = grey
    row = int(px(y, grey_dpi)) * width
    edge = next((i for i in range(width) if data[row + i] < 100), width)
    return (px(x, grey_dpi) - edge) * 25.4 / grey_dpi


def read_legend(lines, at, colour, grey, with_mine, grey_dpi=GREY_DPI):
    """The legend from line `at`: its heading, each level's sign on its swatch and its word, and
    the lines on the half-months and on the row of my plants. Gives the line after it."""
    check(at < len(lines), "the legend under the chart: no line there")
    middle, ws = lines[at]
    expected = ["Легенда:"] + [t for k in range(3) for t in (SIGNS[k + 1], LEGEND[k])]
    check([w[0] for w in ws] == expected, f"the legend: {text_of(ws)}")
    for before, after in zip(ws, ws[1:]):
        gap = (after[1] - before[3]) * 25.4 / 72
        check(gap >= LEAST_GAP_MM, f"the legend: {before[0]!r} and {after[0]!r} {gap:.1f} mm apart")
    for k in range(3):
        sign = ws[1 + 2 * k]
        # The swatch's colour above its sign's patch of paper, which shrinks with the sheet.
        seen = colour_at(colour, px((sign[1] + sign[3]) / 2), px(middle - 0.7 * (sign[4] - sign[2])))
        check(seen == LEVEL_COLOURS[k + 1], f"the swatch of {LEGEND[k]}: {seen}, expected {LEVEL_COLOURS[k + 1]}")
        contrast = grey_contrast(grey, px(sign[1] - 1, grey_dpi), px(sign[2], grey_dpi), px(sign[3] + 1, grey_dpi),
                                 px(sign[4], grey_dpi))
        check(contrast >= LEAST_CONTRAST, f"the sign of {LEGEND[k]} reads at {contrast:.1f}:1 in grey")
    notes = [HALVES_EXPLAINED] + ([MY_PLANTS_EXPLAINED] if with_mine else [])
    seen = [text_of(ws) for _, ws in lines[at + 1:at + 1 + len(notes)]]
    check(seen == notes, f"under the legend {notes}: {seen}")
    print("ok: the legend with its signs, words and colours, the half-months explained")
    return at + 1 + len(notes)


def run_checker(main):
    """Runs a checker's main(argv, workdir) in a folder of its own: its status, or 1 with the
    first fault said."""
    with tempfile.TemporaryDirectory() as folder:
        try:
            sys.exit(main(sys.argv, folder))
        except Fault as fault:
            print(f"FAIL: {fault}", file=sys.stderr)
            sys.exit(1)
