#!/usr/bin/env python3
"""Runs layout_lookup.exe under Wine on a virtual display, once per X layout, and prints its
figures. From the source folder: python3 -m bench.win32.layout_lookup BUILD-WIN64 [LAYOUT ...]
(default: us fr)"""
import os
import subprocess
import sys

from tests.kit.wine import WineSession


def main():
    build = sys.argv[1]
    layouts = sys.argv[2:] or ["us", "fr"]
    program = os.path.join(build, "bench", "win32", "layout_lookup.exe")
    wine = WineSession()
    try:
        for layout in layouts:
            subprocess.run(["setxkbmap", "-display", f":{wine.display}", layout], check=True)
            # A Wine process takes the X layout when it starts.
            out = wine.run(program, timeout=300).stdout.decode("utf-8", "replace").strip()
            print(f"{layout}: {out}", flush=True)
    finally:
        wine.close()


if __name__ == "__main__":
    main()
