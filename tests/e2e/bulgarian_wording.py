#!/usr/bin/python3
"""Holds every Bulgarian text the program and its files give a reader against the slips of
wording a language review found in them, so that none comes back in another sentence:

    bulgarian_wording.py FOLDER

FOLDER holds one file for each text, named after where it comes from. Each slip is a pattern
of a kind of mistake, with the wording that was caught and the one that mends it; both are
tried first, so that a pattern that no longer catches its own example fails too. Exit status 1
when a slip is found, with each one on a line."""
import pathlib
import re
import sys

MONTHS = "Януари|Февруари|Март|Април|Май|Юни|Юли|Август|Септември|Октомври|Ноември|Декември"

# pattern | caught | mended | why
SLIPS = [
    (rf"(?<![.!?]) (?:{MONTHS})\b", "pollen-calendar 1.00 Декември 2026", "pollen-calendar 1.00 декември 2026",
     "a month's name takes a small letter where no sentence begins"),
    (r"(?<![\w-])(?:горе|долу)(?![\w-])", "Лентата горе, 24 клетки", "Лентата в горната част, 24 клетки",
     "a part of the window is named by where it stands, not by an adverb"),
    (r"\bсъс\s+[^\w\s]", "могат да се пишат и със =", "могат да се пишат и със знак =",
     "a sign after a preposition is named as a sign"),
    (r"\bпри всеки локал", "Прозорецът е на български при всеки локал.",
     "Прозорецът е на български независимо от локала.", "a calque of 'under every locale'"),
    (r"\bмежду две стартирания", "не пази нищо между две стартирания", "не пази нищо между отделните стартирания",
     "not two runs in particular, but any"),
    (r"\bв подсказка(?!\w)", "– в подсказка и за екранните четци", "– в подсказката и за екранните четци",
     "the tooltip is a cell's own, so it takes the article"),
    (r"(?<!променливата )(?<!\w)[A-Z][A-Z_]{2,}(?!\w) (?:не )?е\b", "дисплей (DISPLAY не е зададена",
     "дисплей (променливата DISPLAY не е зададена", "a variable's name alone is no subject for a verb"),
    (r"\)\s*;\s*не ", "(Qt чете своите настройки); не записва файлове.",
     "(Qt чете своите настройки). Програмата не записва файлове.",
     "after a bracket about Qt, a verb with no subject reads as Qt's"),
    (r"(?i)\bне приема файл или друг аргумент", "Не приема файл или друг аргумент",
     "Не приема файлове или други аргументи", "none of any kind is said in the plural"),
    (r"неочаквана стойност след", "неочаквана стойност след „--help“", "опцията „--help“ не приема стойност",
     "the value was joined to the option with =, not given after it"),
    (r"(?<!\w)(?:на|от|за|в|с|със) Календар за полени", "Разработчиците на Календар за полени",
     "Разработчиците на „Календар за полени“", "a program's name inside a sentence stands in quotes"),
    (r"\bкалендарът на потребителя да внесе", "като файл iCalendar, който календарът на потребителя да внесе",
     "като файл iCalendar, който може да се внесе в календарна програма",
     "what can be done with the file, not what the user's calendar is to do"),
    (r"\bпредупреждение казва\b", "предупреждение казва кой файл и защо",
     "в предупреждение се посочват файлът и причината", "a warning names the file and the reason; it does not speak"),
    (r"\bи на екранните четци", "в подсказката на всяка клетка и на екранните четци",
     "в подсказката на всяка клетка и чрез екранните четци",
     "the words reach a listener through a screen reader, not stand on it as on a tooltip"),
    (r"\bвсяко в свой цвят", "слабо, умерено или силно, всяко в свой цвят",
     "слабо, умерено или силно, всяка степен в свой цвят", "each level has its colour: the noun is the level's"),
    (r"(?<![\w-])тя напомня\b", "може да се внесе във всяка календарна програма; тя напомня седмица преди",
     "в програма, която пази напомнянето във файла, то се появява седмица преди",
     "only a calendar that keeps the file's alarm reminds, not every one"),
    # Qt's own words, which a message passes on as they are, quote with double quotes.
    (r"'[^'\s][^'\n]*'", "непозната опция '--x'", "непозната опция „--x“", "Bulgarian quotes are „…“"),
]


def main():
    folder = pathlib.Path(sys.argv[1])
    faults = []
    for pattern, caught, mended, why in SLIPS:
        if not re.search(pattern, caught):
            faults.append(f"the pattern for '{why}' no longer catches: {caught}")
        if re.search(pattern, mended):
            faults.append(f"the pattern for '{why}' catches its mend: {mended}")
    files = sorted(p for p in folder.iterdir() if p.is_file())
    if not files:
        faults.append(f"no texts in {folder}")
    for path in files:
        # A rendered page is justified and broken into lines; the wording is the same words
        # with one space between them.
        text = " ".join(path.read_text(encoding="utf-8").split())
        if not re.search("[а-яА-Я]", text):
            faults.append(f"{path.name}: no Bulgarian in it: {text[:120]}")
        for pattern, caught, mended, why in SLIPS:
            for found in re.finditer(pattern, text):
                start = max(0, found.start() - 40)
                faults.append(f"{path.name}: {why} (as '{caught}' became '{mended}'): …{text[start:found.end() + 40]}…")
    for fault in faults:
        print(fault)
    print(f"{len(SLIPS)} kinds of slip looked for in {len(files)} texts: {', '.join(p.name for p in files)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
