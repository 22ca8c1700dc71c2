#!/usr/bin/python3
"""Reads valgrind's XML log and counts the errors that come from the program's own code: those
whose innermost two frames, past the C library and valgrind's own wrappers, include one in the
program's executable (the core and the window are linked into it statically).

    memcheck_own.py LOG.xml PROGRAM
Prints "errors N own M" and, for each own error, its kind and stack.
"""
import os
import sys
import xml.etree.ElementTree as ET

SYSTEM = ("vgpreload", "/libc.so", "/ld-linux")


def main():
    log, program = sys.argv[1], os.path.realpath(sys.argv[2])
    root = ET.parse(log).getroot()
    errors = root.findall("error")
    own = []
    for error in errors:
        frames = [f for f in error.find("stack").findall("frame")
                  if not any(s in (f.findtext("obj") or "") for s in SYSTEM)]
        if any(os.path.realpath(f.findtext("obj") or "") == program for f in frames[:2]):
            own.append(error)
    print(f"errors {len(errors)} own {len(own)}")
    for error in own:
        print(error.findtext("kind"), error.findtext("what") or error.findtext("xwhat/text"))
        for f in error.find("stack").findall("frame"):
            print("   ", f.findtext("fn"), f.findtext("file") or f.findtext("obj"), f.findtext("line") or "")
    return 0


if __name__ == "__main__":
    sys.exit(main())
