#!/usr/bin/env python3
"""Nothing typed into the Windows program's own windows, under Wine on Xvfb: a reading that
arrives while the settings window or the About box is in the foreground is read and logged but
typed nowhere (its CR would press the window's default button, its digits would go into the
focused field); the next reading, once the typing target has the keyboard again, is typed there
alone. COM5 is a pseudo-terminal this script writes the scale's lines to."""
import os
import re
import sys
import time

from tests.kit.wine import (MAIN_CAPTION, PROFILE, TARGET, WineHarness, check, parse_options,
                            report, wait_for)

# (the window, the system menu's command that opens it, the button that closes it, its field
# whose text a typed reading would change: None for none)
WINDOWS = [("Settings", 560, 2, 1025), ("About Vantrel", 16, 1, None)]
LOG_FOLDER = "vantrel-logs"


def scale_line(n):
    return f"ST,+{n:05d}.25  g\r\n"


class Harness(WineHarness):
    @property
    def log_folder(self):
        return os.path.join(self.wine.prefix, "drive_c", LOG_FOLDER)

    def log_row(self, n):
        """The log's row for the n-th reading; None until it is written."""
        for name in os.listdir(self.log_folder):
            with open(os.path.join(self.log_folder, name), encoding="utf-8", newline="") as f:
                for row in f.read().split("\r\n"):
                    if f"+{n:05d}.25" in row:
                        return row
        return None

    def start_program(self):
        for name, value in (("Language", 1033), ("ScaleComPort", 4), ("ScaleComBaud", 3),
                            ("RDataMode", 0), ("KeyDelay", 0)):
            self.wine.reg_add(PROFILE, name, value)
        os.makedirs(self.log_folder, exist_ok=True)
        self.wine.reg_add(PROFILE, "LogFolder", "C:\\" + LOG_FOLDER, "REG_SZ")
        master, slave = self.new_pty()
        program = self.wine.start(self.args.program)
        wait_for("the port to open", lambda: self.button() == "Close", 60)
        self.start_target()
        self.focus_target()
        return program, master, slave

    def scenario_window(self, master, n, title, command, close, field):
        """Reading n while the window is in the foreground, reading n + 1 after it."""
        self.probe("syscommand", MAIN_CAPTION, str(command))
        wait_for(f"the window {title!r}", lambda: self.window(title, visible=True), 20)
        self.probe("foreground", title)
        wait_for(f"{title!r} in the foreground", lambda: self.active() == title, 20)
        before = self.window(title)
        typed = self.typed()

        os.write(master, scale_line(n).encode())
        row = wait_for(f"the log's row for reading {n}", lambda: self.log_row(n), 30)
        check(re.search(r"[,;]stable[,;][,;]", row) is not None,
              f"{title}: the reading is logged with nothing typed: {row!r}")
        after = self.window(title)
        check(after is not None and after["visible"],
              f"{title}: the reading's CR did not close the window")
        if field is not None and after is not None:
            check(self.child(after, field) == self.child(before, field),
                  f"{title}: field {field} still holds {self.child(before, field)!r}: "
                  f"{self.child(after, field)!r}")
        check(self.typed() == typed, f"{title}: the target took nothing: {self.typed()!r}")

        self.probe("click", title, str(close))
        wait_for(f"{title!r} to close", lambda: not self.window(title, visible=True), 20)
        self.focus_target()
        check(self.active() == TARGET, f"the typing target has the keyboard: {self.active()!r}")
        expected = typed + scale_line(n + 1)
        os.write(master, scale_line(n + 1).encode())
        try:
            wait_for(f"reading {n + 1} in the target", lambda: self.typed() == expected, 20)
            check(True, f"after {title}: the next reading is typed into the target alone")
        except AssertionError:
            check(False, f"after {title}: expected {expected!r}, the target holds {self.typed()!r}")


def main():
    args = parse_options("--program", "--target", "--probe", "--shots")
    start = time.monotonic()
    harness = Harness(args)
    try:
        program, master, slave = harness.start_program()
        try:
            for i, (title, command, close, field) in enumerate(WINDOWS):
                harness.scenario_window(master, 2 * i + 1, title, command, close, field)
        except AssertionError as e:
            check(False, str(e))
        finally:
            harness.end_program(program, master, slave)
        stored = harness.wine.reg_query_dword(PROFILE, "KeyDelay")
        check(stored == 0, f"the pause between characters is still 0: {stored!r}")
    finally:
        harness.wine.close()
    return report("own windows under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
