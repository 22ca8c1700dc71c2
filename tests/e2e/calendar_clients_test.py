#!/usr/bin/env python3
"""Each plant's iCalendar file, as the site serves it, and the file of a set of plants ("my
plants") as calendar programs take them: each served file is the core's for the site's time;
Debian's khal imports every file into a calendar of the test's own and must list each event
on the right days and on no other, in a common and a leap year, and a second import, or an
import of a set's file beside the plants' own files, must leave one copy of each event; the
icalendar library must parse every file and find its alarm a week before the season; libical
must find every file within RFC 5545's rules (icalrestriction_check). The right days come
from the written calendar, typed out apart from the program's table.

    calendar_clients_test.py CALENDAR_FOLDER WRITTEN_CALENDAR CALENDAR_FILE_TOOL ICAL_RESTRICTIONS
                             SITE_OPTIONS
"""
import datetime
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import icalendar

YEARS = (2027, 2028)
# Sets of plants by row, as a user may choose them: all ten, three, and the first and the last.
SETS = ((0, 1, 2, 3, 4, 5, 6, 7, 8, 9), (1, 2, 8), (0, 9))
TRANSLITERATION = dict(zip("абвгдежзийклмнопрстуфхцчшщъьюя",
                           "a b v g d e zh z i y k l m n o p r s t u f h ts ch sh sht a y yu ya".split()))
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def stem(name):
    """The file name's stem, by the transliteration law: "ия" at the end of a word is "ia"."""
    words = "".join(c if c in TRANSLITERATION or c.isascii() and c.isalnum() else " " for c in name.lower()).split()

    def latin(word):
        return "".join(TRANSLITERATION.get(c, c) for c in word)
    return "-".join(latin(w[:-2]) + "ia" if w.endswith("ия") else latin(w) for w in words)


def written_plants(path):
    plants = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#") and "\t" in line:
            name, levels = line.split("\t")
            plants.append((name, [int(d) for d in levels]))
    return plants


def half_month(day):
    return (day.month - 1) * 2 + (1 if day.day > 15 else 0)


def days_of(year):
    day = datetime.date(year, 1, 1)
    while day.year == year:
        yield day
        day += datetime.timedelta(days=1)


def expected_days(levels, year):
    """{day: {"season", "peak"}} for one plant."""
    peak = max(levels)
    days = {}
    for day in days_of(year):
        level = levels[half_month(day)]
        kinds = set()
        if level > 0:
            kinds.add("season")
        if level > 0 and level == peak:
            kinds.add("peak")
        if kinds:
            days[day] = kinds
    return days


def khal(config, *args):
    result = subprocess.run(["khal", "-c", str(config), *args], capture_output=True, text=True, timeout=120,
                            env=dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC"))
    if result.returncode != 0:
        fail(f"khal {' '.join(args)} ended with {result.returncode}: {result.stderr.strip()}")
    return result.stdout


def listed(config, year):
    """{(stem, kind): [day, ...]} as khal lists the year, one line per event per day."""
    out = khal(config, "list", "--day-format", "DAY {date}", "--format", "EVENT {uid}",
               f"{year}-01-01", f"{year}-12-31")
    seen, day = {}, None
    for line in out.splitlines():
        if line.startswith("DAY "):
            day = datetime.date.fromisoformat(line[4:].strip())
        elif line.startswith("EVENT "):
            uid = line[6:].strip()
            name, _, rest = uid.partition("@")[0].rpartition("-")[0].rpartition("-")
            seen.setdefault((name, rest), []).append(day)
    return seen


def khal_home(home):
    """A khal configuration of one calendar of its own in HOME."""
    (home / "calendar").mkdir()
    config = home / "config"
    config.write_text(
        "[calendars]\n[[pollen]]\npath = {0}/calendar\ntype = calendar\n"
        "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
        "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
        "local_timezone = UTC\ndefault_timezone = UTC\n[sqlite]\npath = {0}/khal.db\n".format(home))
    return config


def held(home):
    # Only khal's events: khal 0.11 leaves the temporary copies of each overwrite beside them
    # ("uid.icsXXXXXXXX"), which it never reads as events.
    return sorted(p.name for p in (home / "calendar").iterdir() if p.suffix == ".ics")


def check_khal(folder, plants, sets):
    with tempfile.TemporaryDirectory() as home:
        home = Path(home)
        config = khal_home(home)
        listings = []
        for attempt in ("first", "second"):
            for name, _ in plants:
                khal(config, "import", "--batch", "-a", "pollen", str(folder / f"{stem(name)}.ics"))
            listings.append({year: listed(config, year) for year in YEARS})
            events = held(home)
            print(f"ok: khal holds {len(events)} events after the {attempt} import of the ten files", flush=True)
        if listings[0] != listings[1]:
            fail("a second import of the same files changed what khal lists")
        for year in YEARS:
            seen = listings[1][year]
            for name, levels in plants:
                want = expected_days(levels, year)
                for kind in ("season", "peak"):
                    got = seen.get((stem(name), kind), [])
                    if len(got) != len(set(got)):
                        twice = sorted({d for d in got if got.count(d) > 1})
                        fail(f"{name}, {kind}, {year}: khal lists a day twice: {twice[:3]}")
                    expected = sorted(d for d, kinds in want.items() if kind in kinds)
                    if sorted(set(got)) != expected:
                        extra = sorted(set(got) - set(expected))
                        missing = sorted(set(expected) - set(got))
                        fail(f"{name}, {kind}, {year}: days khal lists besides: {extra[:4]}; days missing: {missing[:4]}")
            print(f"ok: khal lists every plant's season and peak on their days of {year} and on no other", flush=True)
        # A set's file after the plants' own: not one event more.
        for rows, path in sets:
            khal(config, "import", "--batch", "-a", "pollen", str(path))
            if {year: listed(config, year) for year in YEARS} != listings[1] or held(home) != events:
                fail(f"the file of plants {rows}, imported after the plants' own files, changed what khal holds"
                     f" or lists: {len(held(home))} events, before {len(events)}")
        print(f"ok: the files of {len(sets)} sets of plants, imported after the ten plants' own, leave khal"
              f" holding the same {len(events)} events", flush=True)
    # A set's file first, into a calendar of its own, then the set's plants' own files: the
    # set's events alone, each once, and the plants' own files add none.
    for rows, path in sets:
        chosen = {stem(plants[row][0]) for row in rows}
        want = {year: {key: days for key, days in listings[1][year].items() if key[0] in chosen} for year in YEARS}
        with tempfile.TemporaryDirectory() as home:
            home = Path(home)
            config = khal_home(home)
            khal(config, "import", "--batch", "-a", "pollen", str(path))
            alone = held(home)
            if {year: listed(config, year) for year in YEARS} != want:
                fail(f"the file of plants {rows} alone: khal does not list the plants' events as their own files do")
            for row in rows:
                khal(config, "import", "--batch", "-a", "pollen", str(folder / f"{stem(plants[row][0])}.ics"))
            if {year: listed(config, year) for year in YEARS} != want or held(home) != alone:
                fail(f"the plants' own files after the file of plants {rows} changed what khal holds or lists:"
                     f" {len(held(home))} events, before {len(alone)}")
        print(f"ok: the file of plants {rows} alone lists their {len(alone)} events as their own files do,"
              " and their own files imported after it add none", flush=True)


def check_parsed(folder, plants):
    for name, levels in plants:
        path = folder / f"{stem(name)}.ics"
        raw = path.read_bytes()
        calendar = icalendar.Calendar.from_ical(raw)
        events = [c for c in calendar.walk("VEVENT")]
        if not events:
            fail(f"{name}: no event in {path.name}")
            continue
        uids = [str(e["UID"]) for e in events]
        if len(set(uids)) != len(uids):
            fail(f"{name}: the same UID twice: {uids}")
        for event in events:
            if name not in str(event["SUMMARY"]) or name not in str(event["DESCRIPTION"]):
                fail(f"{name}: an event that does not name its plant: {event['SUMMARY']} / {event['DESCRIPTION']}")
            if "DTSTAMP" not in event:
                fail(f"{name}: an event without DTSTAMP")
            if str(event.get("TRANSP")) != "TRANSPARENT":
                fail(f"{name}: an event that shows the user busy: TRANSP {event.get('TRANSP')}")
            start, end = event.decoded("DTSTART"), event.decoded("DTEND")
            if type(start) is not datetime.date or type(end) is not datetime.date or end <= start:
                fail(f"{name}: not an all-day event with an exclusive end: {start} – {end}")
        # The first day of each run of the season, and the alarm on the event that starts it.
        starts = [d for d in days_of(2027) if levels[half_month(d)] > 0 and
                  (half_month(d) == 0 or levels[half_month(d) - 1] == 0) and d.day in (1, 16)]
        alarmed = []
        for event in events:
            for alarm in event.walk("VALARM"):
                trigger = alarm.decoded("TRIGGER")
                first = event.decoded("DTSTART")
                at = datetime.datetime.combine(first, datetime.time()) + trigger
                if first - at.date() != datetime.timedelta(days=7) or at.hour != 9:
                    fail(f"{name}: the alarm is not on the morning a week before {first}: {trigger}")
                if alarm["ACTION"] != "DISPLAY" or name not in str(alarm["DESCRIPTION"]):
                    fail(f"{name}: the alarm does not show the plant's name: {alarm['DESCRIPTION']}")
                alarmed.append((first.month, first.day))
        if sorted(alarmed) != sorted((d.month, d.day) for d in starts):
            fail(f"{name}: alarms before {alarmed}, the season's runs start on {[(d.month, d.day) for d in starts]}")
    print("ok: the icalendar library parses every file and finds an alarm on the morning a week before each run"
          " of a season", flush=True)


def core_file(tool, rows, stamp):
    result = subprocess.run([tool, ",".join(str(r) for r in rows), stamp], capture_output=True, timeout=30)
    if result.returncode != 0:
        fail(f"calendar_file {rows} {stamp} ended with {result.returncode}: {result.stderr.decode()}")
    return result.stdout


def check_served(folder, plants, tool, options):
    """Each served file is the core's, stamped with the time the site was made for."""
    created = int(dict(line.split(" ", 1) for line in Path(options).read_text().splitlines())["created"])
    stamp = time.strftime("%Y%m%dT%H%M%SZ", time.gmtime(created))
    for row, (name, _) in enumerate(plants):
        served = (folder / f"{stem(name)}.ics").read_bytes()
        stamps = {line for line in served.split(b"\r\n") if line.startswith(b"DTSTAMP")}
        if stamps != {b"DTSTAMP:" + stamp.encode()}:
            fail(f"{name}: the site was made at {stamp}, its file is stamped {sorted(stamps)}")
        if served != core_file(tool, (row,), stamp):
            fail(f"{name}: the served file is not the core's for {stamp}")
    print(f"ok: every served file is the core's, stamped {stamp}, when the site was made", flush=True)
    return stamp


def check_sets(folder, plants, sets):
    """A set's file holds each of its plants' events as the plant's own file has it."""
    for rows, path in sets:
        events = {}
        for event in icalendar.Calendar.from_ical(path.read_bytes()).walk("VEVENT"):
            if str(event["UID"]) in events:
                fail(f"plants {rows}: the same UID twice: {event['UID']}")
            events[str(event["UID"])] = event.to_ical()
        own = {}
        for row in rows:
            for event in icalendar.Calendar.from_ical((folder / f"{stem(plants[row][0])}.ics").read_bytes()).walk(
                    "VEVENT"):
                own[str(event["UID"])] = event.to_ical()
        if events != own:
            fail(f"plants {rows}: events besides the plants' own: {sorted(set(events) - set(own))[:3]};"
                 f" missing: {sorted(set(own) - set(events))[:3]}; changed:"
                 f" {sorted(u for u in set(own) & set(events) if own[u] != events[u])[:3]}")
    print(f"ok: the files of {len(sets)} sets hold each plant's events as its own file does, UIDs and all",
          flush=True)


def check_libical(tool, paths):
    result = subprocess.run([tool, *map(str, paths)], capture_output=True, text=True, timeout=60)
    for line in result.stdout.splitlines():
        print(("ok: " if "passes" in line else "") + line, flush=True)
    if result.returncode != 0:
        fail(f"libical's restriction check ended with {result.returncode}: {result.stderr.strip()}")


def main():
    folder, written, tool, restrictions, options = Path(sys.argv[1]), sys.argv[2], *sys.argv[3:6]
    plants = written_plants(written)
    if len(plants) < 2 or not all((folder / f"{stem(n)}.ics").is_file() for n, _ in plants):
        fail(f"not every plant's file is in {folder}: {sorted(p.name for p in folder.glob('*'))}")
        return 1
    stamp = check_served(folder, plants, tool, options)
    with tempfile.TemporaryDirectory() as made:
        sets = []
        for rows in SETS:
            path = Path(made) / f"plants-{'-'.join(map(str, rows))}.ics"
            path.write_bytes(core_file(tool, rows, stamp))
            sets.append((rows, path))
        check_libical(restrictions, [folder / f"{stem(n)}.ics" for n, _ in plants] + [p for _, p in sets])
        check_parsed(folder, plants)
        check_sets(folder, plants, sets)
        check_khal(folder, plants, sets)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
