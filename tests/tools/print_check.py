#!/usr/bin/python3
"""Reads a printed overview of the pollen calendar as a person reads the paper, with
poppler-utils, and holds it against the calendar as it was written down
(tests/data/written_calendar.txt): one A4 page; the title and the date it was printed;
the month and half-month headers, each in its colour; a row for each plant expected, named
(clear of the line round its name, in the text's type) and for "my plants" (in bold) their
strongest level; each cell in its level's colour (pdftoppm in colour) and with its
level's sign, which must also read in grey (pdftoppm -gray: the sign's black marks counted,
and its contrast on its ground at 4.5:1 at least); the legend with its signs and words and the
half-months explained, at the foot of a page it fills (its last line below 70 % of it); and not
one word more (no list, text box or button).

    print_check.py PDF "PRINTED ON LINE" [PLANT...]

With no plant named, the page is the overview of every plant; with some, it shows those
and a row of "my plants". Prints what it checked; exits 1 with the first fault.
"""
import sys

from paper import (MY_PLANTS, check, check_name_weights, chosen_rows, filled, lines_of, one_a4_page, read_chart,
                   read_legend, render, run_checker, text_of, words_of)

TITLE_ALL = "Календар за полени – Всички растения"
TITLE_MINE = "Календар за полени – " + MY_PLANTS


def main(argv, workdir):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    pdf, printed_on, chosen = argv[1], argv[2], argv[3:]
    rows = chosen_rows(chosen)
    one_a4_page(pdf)

    words = words_of(pdf)
    lines = lines_of(words)
    texts = [text_of(ws) for _, ws in lines]
    title = TITLE_MINE if chosen else TITLE_ALL
    check(texts[:2] == [title, printed_on], f"the title and the date first: {texts[:2]}")
    print(f"ok: {title!r}, {printed_on!r}")

    colour = render(pdf, workdir, grey=False)
    grey = render(pdf, workdir, grey=True)
    _, _, after = read_chart(lines, 2, rows, colour, grey)
    check_name_weights(pdf, lines, 2, rows)
    end = read_legend(lines, after, colour, grey, bool(chosen))
    check(end == len(lines), f"no word after the legend: {texts[end:]}")
    filled(words)
    return 0


if __name__ == "__main__":
    run_checker(main)
