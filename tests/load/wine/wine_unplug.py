#!/usr/bin/env python3
"""The Windows program under Wine with COM5 unplugged in the middle of a burst, 20 times in a
row: each time exactly one message naming the port, the button back to Open, the reader's
thread gone, and the next Open of a fresh device works. Run from the source folder:
python3 -m tests.load.wine.wine_unplug --program ... --probe ..."""
import argparse
import os
import shutil
import sys
import tempfile
import time

from tests.kit.wine import MAIN_CAPTION, PROFILE, WineHarness, wait_for


def threads(pid):
    try:
        return len(os.listdir(f"/proc/{pid}/task"))
    except OSError:
        return -1


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--probe"):
        parser.add_argument(option, required=True)
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()
    shots = tempfile.mkdtemp(prefix="vantrel-wine-unplug-")
    harness = WineHarness(argparse.Namespace(program=args.program, probe=args.probe, target=None,
                                         shots=shots))
    wine = harness.wine
    failures = 0

    def check(condition, what):
        nonlocal failures
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        failures += 0 if condition else 1

    def button():
        return harness.child(harness.window(MAIN_CAPTION) or {"children": []}, 1002)

    try:
        for name, value in (("Language", 1033), ("ScaleComPort", 4), ("ScaleComBaud", 7),
                            ("RDataMode", 0)):
            wine.reg_add(PROFILE, name, value)
        master, slave = harness.new_pty()
        program = wine.start(args.program)
        wait_for("the port to open", lambda: button() == "Close", 60)
        time.sleep(0.5)
        open_threads = threads(program.pid)
        closed_threads = None
        for round_ in range(1, args.rounds + 1):
            # Half a burst, a moment for the reader to take it up, the rest, and the cable goes.
            os.write(master, b"w" * 1000)
            time.sleep(0.05)
            os.write(master, b"w" * 1000)
            os.close(master)
            os.close(slave)
            boxes = wait_for("the unplug message", harness.message_boxes, 20)
            time.sleep(0.5)
            boxes = harness.message_boxes()
            text = " ".join(harness.texts(boxes[0])) if boxes else ""
            closed = button() == "Open"
            harness.dismiss_message_box()
            time.sleep(0.3)
            count = threads(program.pid)
            if closed_threads is None:
                closed_threads = count
            ok = len(boxes) == 1 and "COM5" in text and closed and not harness.message_boxes() \
                and count == closed_threads and count < open_threads
            master, slave = harness.new_pty()
            harness.probe("click", MAIN_CAPTION, "1002")
            try:
                wait_for("the reopen", lambda: button() == "Close", 20)
                reopened = not harness.message_boxes()
            except AssertionError:
                reopened = False
            time.sleep(0.3)
            check(ok and reopened and threads(program.pid) == open_threads,
                  f"unplug {round_}: {len(boxes)} message ({text!r}), button Open {closed}, "
                  f"threads {count} closed / {threads(program.pid)} reopened "
                  f"(open at start {open_threads}), reopened {reopened}")
        os.close(master)
        os.close(slave)
    finally:
        wine.close()
        shutil.rmtree(shots, ignore_errors=True)
    print(f"{args.rounds - failures} of {args.rounds} unplugs passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
