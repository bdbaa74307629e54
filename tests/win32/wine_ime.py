#!/usr/bin/env python3
"""The IME of the window typed into, in the Windows program under Wine on Xvfb. The typing target
opens its own IME, as a user of a Chinese IME has it; the program finds it open from its own
process before each reading. Where the IME can be closed from outside, the reading's keys must
arrive while it is closed and it must be open again afterwards; where it cannot (Wine's IME
answers the request but stays open), the user is told once, in a window that leaves the keyboard
with the target, and every reading still arrives exactly. Readings with letters, commas and
blanks go by the target's layout and as Unicode characters. A note left by a run that ended hard
is dealt with and cleared at the next start."""
import os
import sys
import time

from tests.kit.wine import (APP_NAME, MAIN_CAPTION, PROFILE, TARGET, WineHarness, check,
                            parse_options, report, wait_for)

NOTICE = "could not be switched to direct input"
MARKER = "ClosedInputMethod"
READINGS = [b"ST,GS,+00011.00,kg", b"N     +   1005.50 g", b"S S      11.00 g"]


class Harness(WineHarness):
    def ime(self, *args):
        out = self.wine.run(self.args.ime_probe, *args).stdout.decode("ascii", "replace")
        return out.strip()

    def presses(self):
        with open(self.out_path + ".keys", encoding="ascii") as f:
            return dict(item.split("=") for item in f.read().split())

    def notices(self):
        return [w for w in self.windows()
                if w["visible"] and w["title"] == APP_NAME and any(NOTICE in t for t in self.texts(w))]

    def active(self):
        return self.wine.run(self.args.probe, "active").stdout.decode("utf-8", "replace").strip()

    def marker(self):
        out = self.wine.run("reg", "query", PROFILE, "/v", MARKER).stdout.decode("utf-8", "replace")
        for line in out.splitlines():
            parts = line.split(None, 2)
            if parts and parts[0] == MARKER:
                return parts[2].strip() if len(parts) > 2 else ""
        return None

    def start_target_with_ime_open(self):
        self.out_path = os.path.join(self.wine.prefix, "typed.txt")
        self.wine.start(self.args.target, "Z:" + self.out_path.replace("/", "\\"), "--ime-open")
        wait_for("the typing target", lambda: self.typed() == "", 30)
        self.focus_target()

    def start_program(self, method):
        for name, value in (("Language", 1033), ("ScaleComPort", 4), ("ScaleComBaud", 3),
                            ("RDataMode", 0), ("TypingMethod", method)):
            self.wine.reg_add(PROFILE, name, value)
        master, slave = self.new_pty()
        program = self.wine.start(self.args.program)
        wait_for("the port to open", lambda: self.button() == "Close", 60)
        time.sleep(1.0)  # the window goes to the tray
        self.focus_target()
        return program, master, slave

    def type_readings(self, master, what):
        before = self.typed()
        expected = before + "".join(line.decode() + "\r\n" for line in READINGS)
        for line in READINGS:
            os.write(master, line + b"\r\n")
            time.sleep(0.3)
        try:
            wait_for(what, lambda: self.typed() == expected, 20)
            check(True, what)
        except AssertionError:
            check(False, f"{what}: got {self.typed()[len(before):]!r}")

    def run(self, method, closable):
        route = "as Unicode characters" if method == 1 else "by the target's layout"
        noted = self.marker()
        program, master, slave = self.start_program(method)
        try:
            if noted:
                check(self.marker() == "", f"{route}: the note of an earlier run is cleared at "
                                           f"the start: {self.marker()!r}")
            check(self.ime("state", TARGET) == "open", f"{route}: the target's IME is open")
            pressed_before = int(self.presses()["imeopenpresses"])
            self.type_readings(master, f"{route}: readings with letters, commas and blanks "
                                       "arrive exactly")
            open_presses = int(self.presses()["imeopenpresses"]) - pressed_before
            if closable:
                check(open_presses == 0, f"{route}: no key arrived while the IME was open "
                                         f"({open_presses} did)")
                wait_for("the IME to be opened again", lambda: self.ime("state", TARGET) == "open", 10)
                check(not self.notices(), f"{route}: nothing to tell the user")
            else:
                shown = wait_for("the notice", self.notices, 20)
                check(len(shown) == 1, f"{route}: the user is told in one window: {shown!r}")
                check(self.active() == TARGET,
                      f"{route}: the target keeps the keyboard: {self.active()!r}")
                if method == 0:
                    self.shot_of(APP_NAME, os.path.join(self.args.shots, "win32-ime-notice.png"))
                self.type_readings(master, f"{route}: more readings arrive exactly while the "
                                           "notice shows")
                check(len(self.notices()) == 1, f"{route}: the user is told once")
                self.probe("click", APP_NAME, "1")
                wait_for("the notice to close", lambda: not self.notices(), 15)
                self.focus_target()
                self.type_readings(master, f"{route}: readings after the notice was closed")
                time.sleep(1.0)
                check(not self.notices(), f"{route}: the notice does not come back in the same run")
            check(self.ime("state", TARGET) == "open", f"{route}: the IME is open after the readings")
            check(self.marker() in (None, ""), f"{route}: no note is left behind: {self.marker()!r}")
        except AssertionError as e:
            check(False, f"{route}: {e}")
        finally:
            self.end_program(program, master, slave)


def main():
    args = parse_options("--program", "--target", "--probe", "--ime-probe", "--shots")
    start = time.monotonic()
    harness = Harness(args)
    try:
        harness.start_target_with_ime_open()
        print("cost of the ask before each batch: " + harness.ime("cost", "200"), flush=True)
        check(harness.ime("state", TARGET) == "open",
              "another process sees the target's IME open through the thread's IME window")
        closable = harness.ime("set", TARGET, "0") == "closed"
        print("Wine " + ("closes" if closable else "does not close") +
              " another process's IME on IMC_SETOPENSTATUS", flush=True)
        if closable:
            harness.ime("set", TARGET, "1")
        # A run that ended hard left a note naming the target's window, whose IME the user has
        # opened since: the next start leaves it as it is and forgets the note.
        harness.wine.reg_add(PROFILE, MARKER, harness.ime("context", TARGET), "REG_SZ")
        for method in (0, 1):
            harness.run(method, closable)
    finally:
        harness.wine.close()
    return report("IME under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
