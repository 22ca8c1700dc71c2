#!/usr/bin/env python3
"""Each plant's iCalendar file as calendar programs take it: Debian's khal imports every file
into a calendar of the test's own and must list each event on the right days and on no other,
in a common and a leap year, and a second import must leave one copy of each event; the
icalendar library must parse every file and find its alarm a week before the season. The
right days come from the written calendar, typed out apart from the program's table.

    calendar_clients_test.py CALENDAR_FOLDER WRITTEN_CALENDAR
"""
import datetime
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import icalendar

YEARS = (2027, 2028)
TRANSLITERATION = dict(zip("абвгдежзийклмнопрстуфхцчшщъьюя",
                           "a b v g d e zh z i y k l m n o p r s t u f h ts ch sh sht a y yu ya".split()))
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def stem(name):
    out, gap = "", False
    for c in name.lower():
        if c in TRANSLITERATION or c.isascii() and c.isalnum():
            out += ("-" if gap and out else "") + TRANSLITERATION.get(c, c)
            gap = False
        else:
            gap = True
    return out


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


def check_khal(folder, plants):
    with tempfile.TemporaryDirectory() as home:
        home = Path(home)
        (home / "calendar").mkdir()
        config = home / "config"
        config.write_text(
            "[calendars]\n[[pollen]]\npath = {0}/calendar\ntype = calendar\n"
            "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
            "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
            "local_timezone = UTC\ndefault_timezone = UTC\n[sqlite]\npath = {0}/khal.db\n".format(home))
        listings = []
        for attempt in ("first", "second"):
            for name, _ in plants:
                khal(config, "import", "--batch", "-a", "pollen", str(folder / f"{stem(name)}.ics"))
            listings.append({year: listed(config, year) for year in YEARS})
            events = sorted(p.name for p in (home / "calendar").iterdir())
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


def main():
    folder, written = Path(sys.argv[1]), sys.argv[2]
    plants = written_plants(written)
    if len(plants) < 2 or not all((folder / f"{stem(n)}.ics").is_file() for n, _ in plants):
        fail(f"not every plant's file is in {folder}: {sorted(p.name for p in folder.glob('*'))}")
        return 1
    check_parsed(folder, plants)
    check_khal(folder, plants)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
