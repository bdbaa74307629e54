#!/usr/bin/env python3
"""Find the scale in the Windows program under Wine on Xvfb: the simulated MT-SICS balance
(9600 8N1, answering only a request) on a pseudo-terminal as COM3 beside the program's stored
port, the search window from the window's menu, Start, the scale found in the window's words,
Use it, and the port open with the request on the timer in the registry profile. The native
simulator comes from --sim (a Linux build's tools/scale-sim/vantrel-scale-sim)."""
import argparse
import os
import subprocess
import sys
import time

from tests.kit.wine import MAIN_CAPTION, PROFILE, WineHarness, check, report, wait_for

FIND_CAPTION = "Find the scale"
SYS_FIND_SCALE = 576
FOUND = "MT-SICS on COM3, 9600 baud, 8N1: S S      12.34 g"


def start_sim(sim):
    process = subprocess.Popen([sim, "--format", "sics", "--weight", "12.34", "--line",
                                "9600,8N1", "--on-request"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    device = process.stdout.readline().decode().split()[0]
    return process, device


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--probe", "--shots", "--sim"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    start = time.monotonic()
    harness = WineHarness(args)
    sim, device = start_sim(args.sim)
    try:
        harness.wine.link_com(3, device)
        enum = r"HKLM\SYSTEM\CurrentControlSet\Services\serenum\Enum"
        instance = r"FTDIBUS\VID_0403+PID_6001\A1"
        harness.wine.reg_add(enum, "Count", 1)
        harness.wine.reg_add(enum, "0", instance, "REG_SZ")
        harness.wine.reg_add("HKLM\\SYSTEM\\CurrentControlSet\\Enum\\" + instance,
                             "FriendlyName", "USB Serial Port (COM3)", "REG_SZ")
        harness.wine.reg_add(PROFILE, "ScaleComPort", 2)
        harness.wine.reg_add(PROFILE, "ScaleComBaud", 0)  # 1200: the wrong rate
        harness.wine.reg_add(PROFILE, "Language", 1033)
        harness.wine.start(args.program)
        wait_for("the main window", lambda: harness.window(MAIN_CAPTION), 60)
        time.sleep(1.0)
        harness.probe("syscommand", MAIN_CAPTION, str(SYS_FIND_SCALE))
        window = wait_for("the search window",
                          lambda: harness.window(FIND_CAPTION, visible=True), 30)
        check(any("writes only four" in t for t in harness.texts(window)),
              "the search window says what it writes before it starts")
        harness.probe("click", FIND_CAPTION, "1")  # Start

        def found():
            w = harness.window(FIND_CAPTION, visible=True)
            return w if w and any(t.startswith(FOUND) for t in harness.texts(w)) else None

        try:
            window = wait_for("the scale found", found, 90)
            check(True, "the search finds MT-SICS on COM3 at 9600 8N1")
        except AssertionError:
            w = harness.window(FIND_CAPTION)
            check(False, f"the scale found: the window shows {harness.texts(w) if w else None!r}")
            return report("search under Wine", start)
        harness.shot_of(FIND_CAPTION, os.path.join(args.shots, "win32-find-found.png"))
        harness.probe("click", FIND_CAPTION, "1")  # Use it
        wait_for("the search window to close", lambda: not harness.window(FIND_CAPTION, True), 20)
        wait_for("the port open", lambda: harness.button() == "Close", 20)
        check(True, "Use it opens the port")
        check(harness.wine.reg_query_dword(PROFILE, "ScaleComBaud") == 3, "9600 is stored")
        check(harness.wine.reg_query_dword(PROFILE, "AskScale") == 1, "the timer asks the scale")
        check(harness.wine.reg_query_dword(PROFILE, "AskRequestPreset") == 1,
              "the MT-SICS request is stored")
    finally:
        harness.wine.close()
        sim.terminate()
        sim.wait(5)
    return report("search under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
