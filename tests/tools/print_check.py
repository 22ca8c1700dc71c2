#!/usr/bin/python3
"""Reads a printed overview of the pollen calendar as a person reads the paper, with
poppler-utils, and holds it against the calendar as it was written down
(tests/data/written_calendar.txt): one page of the paper (A4 unless named); nothing on or
beyond its edge, which a printer leaves blank; the title and the date it was printed;
the month and half-month headers, each in its colour; a row for each plant expected, named
(clear of the line round its name, in the text's type) and for "my plants" (in bold) their
strongest level; each cell in its level's colour (pdftoppm in colour) and with its
level's sign, which must also read in grey (pdftoppm -gray: the sign's black marks counted,
and its contrast on its ground at 4.5:1 at least); the legend with its signs and words and the
half-months explained, at the foot of a page it fills (its last line below 70 % of it); and not
one word more (no list, text box or button).

    print_check.py [--paper "A4|A5|Letter[ landscape]"] [--every-plant | --plant NAME] PDF "PRINTED ON LINE" [PLANT...]

With no plant named, the page is the overview of every plant; with some, it shows those
and a row of "my plants", or with --every-plant all ten and that row. With --plant, the
sheet of that one plant. Prints what it checked; exits 1 with the first fault.
"""
import sys

from paper import (A4_POINTS, GREY_DPI, MY_PLANTS, check, check_name_weights, chosen_rows, filled, inside, lines_of,
                   one_page, read_chart,
                   read_legend, render, run_checker, text_of, words_of)

PROGRAM = "Календар за полени"
TITLE_ALL = PROGRAM + " – Всички растения"
TITLE_MINE = PROGRAM + " – " + MY_PLANTS


def main(argv, workdir):
    argv = list(argv)
    paper = "A4"
    if len(argv) > 2 and argv[1] == "--paper":
        paper = argv[2]
        del argv[1:3]
    every_plant = "--every-plant" in argv
    if every_plant:
        argv.remove("--every-plant")
    plant = None
    if "--plant" in argv[:-1]:
        at = argv.index("--plant")
        plant = argv[at + 1]
        del argv[at:at + 2]
    if len(argv) < 3 or (plant and len(argv) > 3):
        print(__doc__, file=sys.stderr)
        return 2
    pdf, printed_on, chosen = argv[1], argv[2], argv[3:]
    if plant:
        rows = [row for row in chosen_rows([plant]) if row[0] == plant]
        title = PROGRAM + " – " + plant
    else:
        rows = chosen_rows(chosen, every_plant)
        title = TITLE_MINE if chosen and not every_plant else TITLE_ALL
    page = one_page(pdf, paper)

    words = words_of(pdf)
    lines = lines_of(words)
    texts = [text_of(ws) for _, ws in lines]
    check(texts[:2] == [title, printed_on], f"the title and the date first: {texts[:2]}")
    print(f"ok: {title!r}, {printed_on!r}")

    # On a paper narrower than A4 the sheet shrinks, and its grey is read the finer.
    grey_dpi = round(GREY_DPI * max(1.0, A4_POINTS[0] / min(page)))
    colour = render(pdf, workdir, grey=False)
    grey = render(pdf, workdir, grey=True, dpi=grey_dpi)
    inside(words, page, colour)
    _, _, after = read_chart(lines, 2, rows, colour, grey, grey_dpi)
    check_name_weights(pdf, lines, 2, rows)
    end = read_legend(lines, after, colour, grey, bool(chosen) and not plant, grey_dpi)
    check(end == len(lines), f"no word after the legend: {texts[end:]}")
    filled(words, page[1])
    return 0


if __name__ == "__main__":
    run_checker(main)
