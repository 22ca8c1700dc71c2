#!/usr/bin/python3
"""Prints the accessible tree of a running application as assistive technology receives it
over AT-SPI: one line per object, "role<TAB>name<TAB>description", depth-first.

    accessible_tree.py APPLICATION_NAME
"""
import sys
import time

import pyatspi


def find_application(name, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    if node is None or depth > 20:
        return
    print(f"{node.getRoleName()}\t{node.name}\t{node.description}")
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1)


def main():
    app = find_application(sys.argv[1])
    if app is None:
        print(f"no application {sys.argv[1]!r} on the accessibility bus", file=sys.stderr)
        return 1
    walk(app)
    return 0


if __name__ == "__main__":
    sys.exit(main())
