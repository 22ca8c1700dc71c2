#!/usr/bin/env python3
"""Puts the page's style sheet into the page itself, so that no second request holds up its
first paint, and lets the page's Content-Security-Policy allow that one style by its hash.

    python3 web/inline_style.py PAGE STYLE_SHEET OUT
"""
import base64
import hashlib
import sys
from pathlib import Path

LINK = '<link rel="stylesheet" href="calendar.css">'
POLICY = "style-src 'self'"


def main():
    page, sheet, out = (Path(name) for name in sys.argv[1:4])
    html = page.read_text()
    style = sheet.read_text()
    if LINK not in html or POLICY not in html:
        sys.exit(f"inline_style: {page} has no '{LINK}' or no \"{POLICY}\" to replace")
    if "</style" in style.lower():
        sys.exit(f"inline_style: {sheet} would end its own <style> element")
    digest = base64.b64encode(hashlib.sha256(style.encode()).digest()).decode()
    html = html.replace(LINK, f"<style>{style}</style>").replace(POLICY, f"style-src 'sha256-{digest}'")
    out.write_text(html)


if __name__ == "__main__":
    main()
