#!/usr/bin/env python3
"""The Windows program under Wine with a scale streaming at 115200 baud into COM5 for a number of
seconds: every character that should be typed reaches the focused window once, in order (count
and checksum). Run from the source folder: python3 -m tests.load.wine.wine_soak ..."""
import argparse
import os
import shutil
import sys
import tempfile
import time

from tests.kit.wine import MAIN_CAPTION, PROFILE, WineHarness, wait_for

BYTES_PER_SECOND = 115200 // 10  # 8N1: ten bit times per byte


def scale_stream(size):
    lines, n = [], 0
    while sum(map(len, lines)) < size:
        sign = "-" if n % 3 == 0 else "+"
        lines.append(f"ST,GS,{sign}{(n * 7919) % 10000:04d}.{n % 100:02d}kg\r\n")
        n += 1
    return "".join(lines).encode()[:size]


def checksum(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--probe", "--counter"):
        parser.add_argument(option, required=True)
    parser.add_argument("--seconds", type=int, default=10)
    args = parser.parse_args()
    shots = tempfile.mkdtemp(prefix="vantrel-wine-soak-")
    harness = WineHarness(argparse.Namespace(program=args.program, probe=args.probe, target=None,
                                         shots=shots))
    wine = harness.wine
    try:
        for name, value in (("Language", 1033), ("ScaleComPort", 4), ("ScaleComBaud", 7),
                            ("RDataMode", 0)):
            wine.reg_add(PROFILE, name, value)
        master, slave = harness.new_pty()
        wine.start(args.program)
        wait_for("the port to open",
                 lambda: harness.child(harness.window(MAIN_CAPTION) or {"children": []}, 1002)
                 == "Close", 60)
        out = os.path.join(wine.prefix, "counted.txt")
        wine.start(args.counter, "Z:" + out.replace("/", "\\"))
        wait_for("the key counter", lambda: os.path.exists(out), 30)
        harness.probe("foreground", "Key counter")
        time.sleep(0.3)

        stream = scale_stream(args.seconds * BYTES_PER_SECOND)
        # Windows edit semantics aside, a WM_CHAR per typed byte: LF presses no key.
        expected = bytes(b for b in stream if b != 10)
        slice_size = BYTES_PER_SECOND // 100
        start = time.monotonic()
        for i in range(0, len(stream), slice_size):
            delay = start + (i // slice_size) * 0.01 - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            os.write(master, stream[i:i + slice_size])
        last_write = time.monotonic()

        def counted():
            try:
                with open(out) as f:
                    count, value = f.read().split()
                return int(count), int(value, 16)
            except (OSError, ValueError):
                return 0, 0

        try:
            wait_for("every character", lambda: counted()[0] >= len(expected), 120)
        except AssertionError:
            pass
        time.sleep(1.0)  # anything typed twice would come after the last expected character
        count, value = counted()
        print(f"wine soak: {len(stream)} bytes in {last_write - start:.1f} s written (the pty "
              f"blocks the writer while the program is behind), {len(expected)} characters "
              f"expected, {count} counted, checksum {checksum(expected):08x}/{value:08x}, "
              f"done {time.monotonic() - last_write - 1.0:.1f} s after the last write")
        os.close(master)
        os.close(slave)
        ok = count == len(expected) and value == checksum(expected)
        print("ok" if ok else "FAIL", "every character typed once, in order")
        return 0 if ok else 1
    finally:
        wine.close()
        shutil.rmtree(shots, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
