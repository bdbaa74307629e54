#!/usr/bin/env python3
"""The Windows program types what the scale sends on US, French and German layouts under Wine,
with Caps Lock off and on: scale lines and every printable ASCII character arrive exactly. Typed
as Unicode characters on the French layout, every character comes as VK_PACKET and only Enter
as a key.

Wine's keyboard driver takes the X server's layout when a Wine process starts, so each layout
is set with setxkbmap first and the program and the target started after it."""
import argparse
import os
import subprocess
import sys
import termios
import time
import tty

from tests.kit.wine import MAIN_CAPTION, PROFILE, WineSession, check, report, wait_for

TARGET = "Typing target"
# (layout, TypingMethod): by the target's layout, then as Unicode characters.
RUNS = (("us", 0), ("fr", 0), ("de", 0), ("fr", 1))
LINES = [b"ST,+00123.45  g", b"N  -12,5 kg", b"Wt: 1/2 lb #7 @ 100%", bytes(range(0x20, 0x7F))]
PRINTABLE = sum(len(line) for line in LINES)


def first_difference(expected, got):
    for i, (a, b) in enumerate(zip(expected, got)):
        if a != b:
            return f"at {i}: expected {expected[i:i + 12]!r}, got {got[i:i + 12]!r}"
    return f"lengths {len(expected)} and {len(got)}; got {got[len(expected):][:24]!r}"


class Harness:
    def __init__(self, args):
        self.args = args
        self.wine = WineSession()
        self.out_path = os.path.join(self.wine.prefix, "typed.txt")
        for name, value in (("Language", 1033), ("ScaleComPort", 4), ("ScaleComBaud", 3),
                            ("RDataMode", 0)):
            self.wine.reg_add(PROFILE, name, value)

    def typed(self):
        try:
            with open(self.out_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return None

    def presses(self):
        """(VK_PACKET presses, other non-modifier presses) the target has seen."""
        with open(self.out_path + ".keys", encoding="ascii") as f:
            fields = dict(item.split("=") for item in f.read().split())
        return int(fields["packet"]), int(fields["other"])

    def port_open(self):
        try:
            out = self.wine.run(self.args.probe, "list").stdout.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            return False
        line = next((l for l in out.splitlines() if f'"{MAIN_CAPTION}"' in l), "")
        return ' 1002:"Close"' in line

    def focus_target(self):
        self.wine.run(self.args.probe, "foreground", TARGET)
        time.sleep(0.3)

    def send_and_expect(self, master, what, as_unicode):
        before = self.typed()
        pressed_before = self.presses()
        expected = before + "".join(line.decode() + "\r\n" for line in LINES)
        for line in LINES:
            os.write(master, line + b"\r\n")
        try:
            wait_for(what, lambda: self.typed() == expected, 30)
            check(True, what)
        except AssertionError:
            got = self.typed()
            check(False, f"{what}: {first_difference(expected[len(before):], got[len(before):])}")
        if as_unicode:
            packets, others = (a - b for a, b in zip(self.presses(), pressed_before))
            check((packets, others) == (PRINTABLE, len(LINES)),
                  f"{what}: {PRINTABLE} VK_PACKET and {len(LINES)} Enter presses "
                  f"(got {packets} and {others} other keys)")

    def layout(self, name, method):
        as_unicode = method == 1
        label = name + (" as Unicode" if as_unicode else "")
        self.wine.reg_add(PROFILE, "TypingMethod", method)
        subprocess.run(["setxkbmap", "-display", f":{self.wine.display}", name], check=True)
        master, slave = os.openpty()
        tty.setraw(slave, termios.TCSANOW)
        self.wine.link_com(5, os.ttyname(slave))
        for path in (self.out_path, self.out_path + ".keys"):
            if os.path.exists(path):
                os.unlink(path)
        program = self.wine.start(self.args.program)
        target = self.wine.start(self.args.target, "Z:" + self.out_path.replace("/", "\\"))
        try:
            wait_for("the port to open", self.port_open, 180)
            wait_for("the typing target", lambda: self.typed() == "", 60)
            self.focus_target()
            self.send_and_expect(master, f"{label}: the lines and all printable ASCII arrive",
                                 as_unicode)
            # A real key press, so Wine's own view of the lock follows the server's; a key typed
            # by hand shows that the target sees the lock.
            before = self.typed()
            self.wine.xdotool("key", "Caps_Lock", "a")
            try:
                wait_for("the hand-typed key", lambda: self.typed() != before, 15)
            except AssertionError:
                pass
            check(self.typed() == before + "A", f"{label}: Caps Lock is on in the target")
            self.wine.xdotool("key", "BackSpace")
            wait_for("the hand-typed key to go", lambda: self.typed() == before, 15)
            self.send_and_expect(master, f"{label}: the same with Caps Lock on", as_unicode)
            self.wine.xdotool("key", "Caps_Lock")
            time.sleep(0.3)
        finally:
            self.wine.run(self.args.probe, "syscommand", MAIN_CAPTION, str(0xF060))
            self.wine.run(self.args.probe, "syscommand", TARGET, str(0xF060))
            for process in (program, target):
                try:
                    process.wait(20)
                except subprocess.TimeoutExpired:
                    process.kill()
            os.close(master)
            os.close(slave)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--target", "--probe"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    start = time.monotonic()
    harness = Harness(args)
    try:
        for name, method in RUNS:
            harness.layout(name, method)
    finally:
        harness.wine.close()
    return report("layout run", start)


if __name__ == "__main__":
    sys.exit(main())
