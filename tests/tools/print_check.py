#!/usr/bin/python3
"""Reads a printed overview of the pollen calendar as a person reads the paper, with
poppler-utils, and holds it against the calendar as it was written down
(tests/data/written_calendar.txt): one A4 page; the title and the date it was printed;
the month and half-month headers; a row for each plant expected, named, and for "my plants"
their strongest level; each cell in its level's colour (pdftoppm in colour) and with its
level's sign, which must also read in grey (pdftoppm -gray: the sign's black marks counted);
the legend with its signs and words; and not one word more (no list, text box or button).

    print_check.py PDF "PRINTED ON LINE" [PLANT...]

With no plant named, the page is the overview of every plant; with some, it shows those
and a row of "my plants". Prints what it checked; exits 1 with the first fault.
"""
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
MY_PLANTS = "Моите растения"
TITLE_ALL = "Календар за полени – Всички растения"
TITLE_MINE = "Календар за полени – " + MY_PLANTS
DPI = 100
GREY_DPI = 200  # a sign's strokes several pixels wide
A4_POINTS = (595.28, 841.89)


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


def read_pnm(path):
    """A binary PPM or PGM: (width, height, channels, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"(P[56])\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    check(m is not None, f"{path} is not a binary PPM or PGM")
    width, height = int(m.group(2)), int(m.group(3))
    return width, height, 3 if m.group(1) == b"P6" else 1, data[m.end():]


def render(pdf, folder, grey):
    base = os.path.join(folder, "grey" if grey else "colour")
    run("pdftoppm", "-r", str(GREY_DPI if grey else DPI), "-singlefile", *(["-gray"] if grey else []), pdf, base)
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


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    pdf, printed_on, chosen = argv[1], argv[2], argv[3:]
    plants = written_calendar()
    names = [name for name, _ in plants]
    for name in chosen:
        check(name in names, f"no plant {name!r} in the written calendar")
    rows = [(name, levels) for name, levels in plants if not chosen or name in chosen]
    if chosen:
        rows.append((MY_PLANTS, [max(levels[p] for _, levels in rows) for p in range(24)]))

    info = run("pdfinfo", pdf).decode("utf-8", errors="replace")
    pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
    check(pages and pages.group(1) == "1", f"one page: pdfinfo says {pages.group(1) if pages else info}")
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    check(size and all(abs(float(size.group(i + 1)) - A4_POINTS[i]) < 1.5 for i in range(2)),
          f"an A4 portrait page: {size.group(0) if size else info}")
    print(f"ok: one A4 portrait page ({size.group(1)} x {size.group(2)} pts)")

    words = words_of(pdf)
    lines = lines_of(words)
    # Read as the eye reads: a no-break space is a space.
    texts = [" ".join(w[0] for w in ws).replace("\xa0", " ") for _, ws in lines]
    title = TITLE_MINE if chosen else TITLE_ALL
    check(texts[:2] == [title, printed_on], f"the title and the date first: {texts[:2]}")
    print(f"ok: {title!r}, {printed_on!r}")

    # The headers: the months, then the 24 half-months under them.
    months_at = next((i for i, t in enumerate(texts) if t == " ".join(MONTHS)), None)
    check(months_at == 2, f"the twelve months' numerals right under the date: {texts}")
    halves = lines[months_at + 1][1]
    check([w[0] for w in halves] == ["I", "II"] * 12, f"the half-months under the months: {texts[months_at + 1]}")
    columns = [(w[1] + w[3]) / 2 for w in halves]
    months = lines[months_at][1]
    for m, w in enumerate(months):
        middle = (w[1] + w[3]) / 2
        check(columns[2 * m] < middle < columns[2 * m + 1], f"month {MONTHS[m]} stands over its two halves")
    pitch = (columns[-1] - columns[0]) / 23
    print("ok: the twelve months over their 24 halves")

    # A row for each plant: its name, then its 24 cells' signs on the same line.
    body = lines[months_at + 2:]
    check(len(body) == len(rows) + 1, f"{len(rows)} rows and the legend: {texts[months_at + 2:]}")
    colour = render(pdf, workdir, grey=False)
    grey = render(pdf, workdir, grey=True)
    middles = [m for m, _ in body[:len(rows)]]
    row_pitch = (middles[-1] - middles[0]) / (len(rows) - 1) if len(rows) > 1 else pitch * 1.5
    for (middle, ws), (name, levels) in zip(body, rows):
        header = [w for w in ws if w[1] < columns[0] - pitch / 2]
        check(" ".join(w[0] for w in header) == name, f"the row of {name}: {' '.join(w[0] for w in ws)}")
        # The signs by column: a word of several signs side by side is shared out by its letters.
        signs = [""] * 24
        for w in ws[len(header):]:
            check(set(w[0]) == {"+"}, f"{name}: only signs in the cells, found {w[0]!r}")
            share = (w[3] - w[1]) / len(w[0])
            for k in range(len(w[0])):
                centre = w[1] + share * (k + 0.5)
                column = round((centre - columns[0]) / pitch)
                check(0 <= column < 24 and abs(columns[column] - centre) < pitch / 2, f"{name}: a sign off the chart")
                signs[column] += "+"
        for period, level in enumerate(levels):
            at = f"{name}, half-month {period + 1}"
            check(signs[period] == SIGNS[level], f"{at}: sign {signs[period]!r}, expected {SIGNS[level]!r}")
            # The colour clear of the sign, a quarter of the row up from its middle.
            expected = LEVEL_COLOURS[level] if level else STRIPES[period % 2]
            seen = colour_at(colour, px(columns[period]), px(middle - row_pitch / 4))
            check(seen == expected, f"{at}: colour {seen}, expected {expected}")
            # In grey, the sign's strokes in the cell, clear of its edges: one for each "+".
            box = (px(columns[period] - pitch * 0.42, GREY_DPI), px(middle - row_pitch * 0.3, GREY_DPI),
                   px(columns[period] + pitch * 0.42, GREY_DPI), px(middle + row_pitch * 0.3, GREY_DPI))
            count = strokes(grey, *box)
            check(count == level, f"{at}: in grey {count} signs, expected {level} ({SIGNS[level]!r})")
    print(f"ok: {len(rows)} rows of 24 cells, each in its colour and with its sign, which reads in grey too")

    # The legend: its heading, then each level's sign and word on its swatch.
    middle, ws = body[-1]
    expected = ["Легенда:"] + [t for k in range(3) for t in (SIGNS[k + 1], LEGEND[k])]
    check([w[0] for w in ws] == expected, f"the legend: {' '.join(w[0] for w in ws)}")
    for k in range(3):
        word = ws[2 + 2 * k]
        seen = colour_at(colour, px(word[3] + 3), px(middle))
        check(seen == LEVEL_COLOURS[k + 1], f"the swatch of {LEGEND[k]}: {seen}, expected {LEVEL_COLOURS[k + 1]}")
    print("ok: the legend with its signs, words and colours, and no other word on the page")
    return 0


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as workdir:
        try:
            sys.exit(main(sys.argv))
        except Fault as fault:
            print(f"FAIL: {fault}", file=sys.stderr)
            sys.exit(1)
