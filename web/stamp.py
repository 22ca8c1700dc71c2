#!/usr/bin/env python3
"""Names the site's offline store after its files: writes sw.js into the site folder from
web/sw.js, with every file of the site and a store name made from their contents on the two
lines that web/sw.js leaves for them.

    python3 web/stamp.py SITE_FOLDER
"""
import hashlib
import json
import sys
from pathlib import Path

TEMPLATE = Path(__file__).with_name("sw.js")
WORKER = "sw.js"
# The template's two lines that the build fills in; as they stand, sw.js is valid JavaScript.
BUILD_LINE = "const build = 'unbuilt';"
FILES_LINE = "const files = ['./'];"


def main():
    site = Path(sys.argv[1])
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name != WORKER)
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
    template = TEMPLATE.read_text()
    digest.update(template.encode())
    # The worker puts its scope before this, so that each copy of the site names its own.
    store = digest.hexdigest()[:16]
    # The folder itself stands for index.html: the address a visitor types.
    listed = ["./"] + files
    worker = template
    for line, value in ((BUILD_LINE, json.dumps(store)), (FILES_LINE, json.dumps(listed))):
        if worker.count(line) != 1:
            sys.exit(f"stamp: {TEMPLATE} has not exactly one line '{line}'")
        worker = worker.replace(line, line.split(" = ")[0] + " = " + value + ";")
    (site / WORKER).write_text(worker)
    print(store)


if __name__ == "__main__":
    main()
