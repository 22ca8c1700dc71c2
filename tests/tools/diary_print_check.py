#!/usr/bin/python3
"""Reads a printed allergist's sheet of the pollen calendar's symptom diary as a person reads
the paper, with poppler-utils: one A4 page; the title, the date it was printed and the period
the diary covers; the chart of the plants chosen (all ten for none) as the calendar was written
down (tests/data/written_calendar.txt), every sign reading in grey; under the same 24 columns the
mean symptom score, the mean medication score and the days of each half-month, worked out here
from the days themselves (EAACI: the mean of the six symptoms; the medication step), the scores'
bars in grey as tall as their means; the plants ranked by how the days match their seasons, with
its rule of 15 days and its words; the days, the latest first; the legend at the foot of a page
it fills; and no other word. With no day, a blank paper diary for four weeks from the day
printed.

    diary_print_check.py PDF DIARY.json

DIARY.json: {"printedOn": "Отпечатано на …", "printed": "YYYY-MM-DD", "chosen": [plant names],
"days": {"YYYY-MM-DD": [eight grades], …}}. Prints what it checked; exits 1 with the first fault.
"""
import datetime
import json
import sys

from paper import (GREY_DPI, LEAST_CONTRAST, check, check_name_weights, chosen_rows, filled, grey_contrast, lines_of,
                   one_a4_page, px, read_chart, read_legend, render, run_checker, text_of, words_of, written_calendar)

TITLE = "Календар за полени – Дневник на симптомите"
MONTHS = ("януари", "февруари", "март", "април", "май", "юни", "юли", "август", "септември", "октомври", "ноември",
          "декември")
QUESTIONS = ("Кихане", "Течащ нос", "Запушен нос", "Сърбеж в носа", "Сърбящи очи", "Сълзящи очи", "Кашлица, задух",
             "Лекарства")
LEAST_DAYS = 15


def day_words(iso, year=True):
    d = datetime.date.fromisoformat(iso)
    return f"{d.day} {MONTHS[d.month - 1]}" + (f" {d.year} г." if year else "")


def decimal(value):
    return f"{value:.2f}".replace(".", ",")


def half_month(iso):
    d = datetime.date.fromisoformat(iso)
    return (d.month - 1) * 2 + (1 if d.day > 15 else 0)


def symptom_score(answers):
    return sum(answers[:6]) / 6


def ranking(days, chosen):
    """The plants by how the days match their seasons, worked out from the written calendar."""
    plants = [(n, levels) for n, levels in written_calendar() if not chosen or n in chosen]
    ranked = []
    for name, levels in plants:
        inside = [symptom_score(a) for iso, a in days.items() if levels[half_month(iso)] > 0]
        outside = [symptom_score(a) for iso, a in days.items() if levels[half_month(iso)] == 0]
        if inside and outside:
            ranked.append((sum(inside) / len(inside) - sum(outside) / len(outside), len(inside), name))
    ranked.sort(key=lambda r: (-round(r[0], 9), -r[1]))
    return [name for _, _, name in ranked]


def cells_by_column(ws, columns, pitch):
    """A score row's words by their half-month's column."""
    found = [""] * 24
    for w in ws:
        centre = (w[1] + w[3]) / 2
        column = round((centre - columns[0]) / pitch)
        check(0 <= column < 24 and abs(columns[column] - centre) < pitch / 2, f"a number off the chart: {w[0]!r}")
        found[column] = w[0]
    return found


def bar_height(grey, x, y0, y1):
    """The longest run of black in the grey image's column x between y0 and y1 (points), in
    pixels; a cell's edge, a line a few pixels thick, is no bar."""
    width, _, _, data = grey
    longest = run = 0
    for y in range(int(px(y0, GREY_DPI)), int(px(y1, GREY_DPI))):
        run = run + 1 if data[y * width + int(px(x, GREY_DPI))] < 50 else 0
        longest = max(longest, run)
    return longest if longest > 4 else 0


def read_scores(lines, at, columns, pitch, days, grey):
    """The three rows under the chart, against the means worked out from the days."""
    summaries = [[] for _ in range(24)]
    for iso, answers in days.items():
        summaries[half_month(iso)].append(answers)
    symptoms = [decimal(sum(symptom_score(a) for a in s) / len(s)) if s else "" for s in summaries]
    medication = [decimal(sum(a[7] for a in s) / len(s)) if s else "" for s in summaries]
    counts = [str(len(s)) if s else "" for s in summaries]
    rows = []
    for offset, (name, expected) in enumerate((("Симптоми", symptoms), ("Лекарства", medication), ("Дни", counts))):
        middle, ws = lines[at + offset]
        check(ws[0][0] == name and ws[0][3] < columns[0] - pitch / 2, f"the row {name}: {text_of(ws)}")
        seen = cells_by_column(ws[1:], columns, pitch)
        check(seen == expected, f"the row {name}: {seen}, expected {expected}")
        rows.append(middle)
    print("ok: the mean symptom and medication scores and the days of each half-month, under their columns")
    # The bars: under each number, down to the next row; as tall as their means are of 3.
    for offset in range(2):
        top, bottom = rows[offset] + 4, rows[offset + 1] - 4
        heights = [bar_height(grey, columns[c], top, bottom) for c in range(24)]
        means = [float(v.replace(",", ".")) if v else 0.0 for v in (symptoms, medication)[offset]]
        tallest = max(range(24), key=lambda c: means[c])
        for c in range(24):
            if means[c] == 0:
                check(heights[c] == 0, f"half-month {c + 1}: a bar for a mean of 0")
            elif means[tallest] > 0:
                ratio = heights[c] / max(heights[tallest], 1)
                check(abs(ratio - means[c] / means[tallest]) < 0.1,
                      f"half-month {c + 1}: a bar of {heights[c]} px against {heights[tallest]} for means {means[c]} and {means[tallest]}")
        if means[tallest] > 0:
            x = px(columns[tallest], GREY_DPI)
            contrast = grey_contrast(grey, x - px(pitch * 0.45, GREY_DPI), px(top, GREY_DPI), x + px(pitch * 0.45, GREY_DPI),
                                     px(bottom, GREY_DPI), lightest_ground=True)
            check(contrast >= LEAST_CONTRAST, f"the bars read at {contrast:.1f}:1 in grey")
    print("ok: each score's bar as tall as its mean, reading in grey")
    return at + 3


def main(argv, workdir):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    pdf = argv[1]
    with open(argv[2], encoding="utf-8") as f:
        diary = json.load(f)
    days, chosen = diary["days"], diary["chosen"]
    one_a4_page(pdf)
    words = words_of(pdf)
    lines = lines_of(words)
    texts = [text_of(ws) for _, ws in lines]
    if days:
        first, last = min(days), max(days)
        covers = f"Дневникът обхваща дните от {day_words(first)} до {day_words(last)}: {len(days)} " + \
            ("ден." if len(days) == 1 else "дни.")
    else:
        covers = "Празен дневник за четири седмици. Отбележете всеки ден по една оценка на въпрос."
    check(texts[:3] == [TITLE, diary["printedOn"], covers], f"the title, the date and the period first: {texts[:3]}")
    print(f"ok: {texts[:3]}")

    colour = render(pdf, workdir, grey=False)
    grey = render(pdf, workdir, grey=True)
    columns, pitch, at = read_chart(lines, 3, chosen_rows(chosen), colour, grey)
    check_name_weights(pdf, lines, 3, chosen_rows(chosen))
    if days:
        at = read_scores(lines, at, columns, pitch, days, grey)
        check(texts[at] == "Растенията до дните на дневника", f"the match's heading: {texts[at]}")
        at += 1
        if len(days) < LEAST_DAYS:
            expected = [f"Сравнението с растенията идва след 15 записани дни; записани са {len(days)}."]
        else:
            expected = [f"{n + 1}. {name}:" for n, name in enumerate(ranking(days, chosen))]
        seen = [t if len(days) < LEAST_DAYS else t[:t.find(":") + 1] for t in texts[at:at + len(expected)]]
        check(seen == expected, f"the plants ranked by the days: {texts[at:at + len(expected)]}, expected {expected}")
        at += len(expected)
        disclaimer = ["Това сравнява дневника с календара на полените, а не е диагноза.",
                      "Кой полен причинява оплакванията, казва алергологът."]
        check(texts[at:at + 2] == disclaimer, f"the match's words: {texts[at:at + 2]}")
        at += 2
        print(f"ok: the plants ranked as the days match them: {expected}")
        check(texts[at] == "Записани дни", f"the days' heading: {texts[at]}")
        heads = "Ден Симптоми Лекарства Общ бал"
        check(texts[at + 1] in (heads, heads + " " + heads), f"the days' table: {texts[at + 1]}")
        latest = sorted(days, reverse=True)
        check(texts[at + 2].startswith(day_words(latest[0]) + " "), f"the latest day first: {texts[at + 2]}")
        listed = 0
        at += 2
        while at < len(lines) and texts[at] != "Легенда: + Слабо ++ Умерено +++ Силно":
            listed += texts[at].count(" г. ")
            at += 1
        check(min(len(days), 10) <= listed <= len(days), f"the days listed: {listed} of {len(days)}")
        print(f"ok: {listed} days listed, the latest first")
    else:
        check(texts[at] == "Ден " + " ".join(QUESTIONS), f"the paper diary's questions: {texts[at]}")
        start = datetime.date.fromisoformat(diary["printed"])
        expected = [day_words((start + datetime.timedelta(days=n)).isoformat(), year=False) for n in range(28)]
        check(texts[at + 1:at + 29] == expected, f"four weeks of days: {texts[at + 1:at + 29]}")
        at += 29
        check(texts[at].startswith("Симптоми: 0 няма") and texts[at + 1].startswith("Лекарства: 0 без"),
              f"the grades explained: {texts[at:at + 2]}")
        at += 2
        print("ok: a blank paper diary for four weeks, the grades explained")
    end = read_legend(lines, at, colour, grey, bool(chosen))
    check(end == len(lines), f"no word after the legend: {texts[end:]}")
    filled(words)
    return 0


if __name__ == "__main__":
    run_checker(main)
