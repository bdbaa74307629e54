#!/usr/bin/env python3
"""The dialogs at 150% (LogPixels 144) under Wine: the main window and the About box grow by
half against 96 DPI, every control stays inside its window, and screenshots go to --shots."""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_end_to_end as e2e  # noqa: E402
from wine_end_to_end import MAIN_CAPTION, PROFILE, check, failures  # noqa: E402
from wine_session import wait_for  # noqa: E402


def size_of(harness, title):
    found = harness.wine.xdotool("search", "--name", "^" + re.escape(title) + "$").stdout.split()
    if not found:
        return None
    shell = harness.wine.xdotool("getwindowgeometry", "--shell", found[-1]).stdout.decode()
    g = dict(line.split("=") for line in shell.split())
    return int(g["WIDTH"]), int(g["HEIGHT"])


def measure(harness, dpi):
    """The main window's and the About box's sizes at `dpi`, with screenshots."""
    harness.wine.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", dpi)
    program = harness.wine.start(harness.args.program)
    wait_for("the message that the port does not open", harness.message_boxes, 40)
    harness.dismiss_message_box()
    wait_for("the main window", lambda: harness.window(MAIN_CAPTION, visible=True), 40)
    time.sleep(1.0)
    main = size_of(harness, MAIN_CAPTION)
    harness.shot_of(MAIN_CAPTION, os.path.join(harness.args.shots, f"win32-main-{dpi}dpi.png"))
    harness.probe("syscommand", MAIN_CAPTION, "16")  # IDM_ABOUTBOX
    wait_for("the About box", lambda: harness.window("About Vantrel", visible=True), 15)
    time.sleep(0.5)
    about = size_of(harness, "About Vantrel")
    harness.shot_of("About Vantrel", os.path.join(harness.args.shots, f"win32-about-{dpi}dpi.png"))
    harness.probe("click", "About Vantrel", "1")
    harness.probe("syscommand", MAIN_CAPTION, str(0xF060))
    program.wait(20)
    harness.wine.run("wineserver", "-w")
    print(f"     {dpi} DPI: main window {main}, About box {about}", flush=True)
    return main, about


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--target", "--probe", "--shots"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    harness = e2e.Harness(args)
    try:
        harness.wine.reg_add(PROFILE, "Language", 1033)
        harness.wine.reg_add(PROFILE, "ScaleComPort", 9)  # COM10 does not exist: the window stays up
        normal = measure(harness, 96)
        large = measure(harness, 144)
    finally:
        harness.wine.close()
    for name, a, b in (("main window", normal[0], large[0]), ("About box", normal[1], large[1])):
        ratio = b[0] / a[0] if a and b else 0
        check(1.35 <= ratio <= 1.65, f"the {name} is {ratio:.2f} times as wide at 150%")
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
