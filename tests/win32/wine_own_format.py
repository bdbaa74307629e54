#!/usr/bin/env python3
"""The user's own format in the Windows settings window, under Wine on Xvfb: the simulated scale
behind COM3 prints a settling load (two moving lines, then two stable ones) in a format no reader
knows ("W: 123.45 g ST"); the window of the scale's last lines shows each line with what it reads
as (no reading), reads them as "own" once the pattern is typed in, says the fault of a
half-typed pattern in words and its OK refuses it; the settings window's OK stores the pattern,
and with "stable readings only" on (which leaves out lines it cannot judge) the typing target
takes the stable lines and no others. The native simulator comes from --sim."""
import os
import sys
import time

from tests.kit.wine import (MAIN_CAPTION, PROFILE, WineHarness, check, parse_options, report,
                            unescape, wait_for)

SETTINGS = "Settings"
LAST_LINES = "The scale's last lines"
SYS_SETTINGS = 560
IDOK = 1
IDC_SET_STABLE = 1022
IDC_SET_OWN_FORMAT = 1063
IDC_SET_OWN_LINES = 1064
IDC_OWN_LINES = 1110
IDC_OWN_PATTERN = 1111
IDC_OWN_CHECK = 1112
PATTERN = "W: {value} {unit} {status:ST=stable,MO=moving}"
UNCLOSED = "A '{' without its '}':"  # the fault's text in English


class Harness(WineHarness):
    def rows(self):
        """The last lines' view, one "line<TAB>reads as" a row; [] while there is no view."""
        result = self.wine.run(self.args.probe, "rows", LAST_LINES, str(IDC_OWN_LINES))
        if result.returncode != 0:
            return []
        return [unescape(row) for row in result.stdout.decode("utf-8", "replace").splitlines()]

    def rows_show(self, *wanted):
        return lambda: all(any(w in row for row in self.rows()) for w in wanted)

    def field(self, title, control):
        window = self.window(title)
        return self.child(window, control) if window else None

    def stored_pattern(self):
        out = self.wine.run("reg", "query", PROFILE, "/v", "OwnFormat").stdout.decode(
            "utf-8", "replace")
        return next((line.split("REG_SZ", 1)[1].strip() for line in out.splitlines()
                     if "REG_SZ" in line), None)

    def edit_in_view(self):
        self.probe("click", SETTINGS, str(IDC_SET_OWN_LINES))
        wait_for("the window of the last lines", lambda: self.window(LAST_LINES, visible=True), 20)
        wait_for("moving and stable lines, no reading to the program",
                 self.rows_show("W: 124.75 g MO\\r\\n\tno reading",
                                "W: 123.45 g ST\\r\\n\tno reading"), 30)
        check(True, "the view lists the simulator's lines whole, each with what it reads as")

        self.probe("settext", LAST_LINES, str(IDC_OWN_PATTERN), PATTERN[:20])
        said = wait_for("the half-typed pattern's fault",
                        lambda: (self.field(LAST_LINES, IDC_OWN_CHECK) or "").startswith(UNCLOSED)
                        and self.field(LAST_LINES, IDC_OWN_CHECK), 15)
        check(said == UNCLOSED + " " + PATTERN[PATTERN.rindex("{", 0, 20):20],
              f"the fault is said in words with the piece at fault: {said!r}")
        self.probe("click", LAST_LINES, str(IDOK))
        time.sleep(1)
        check(self.window(LAST_LINES, visible=True) is not None,
              "OK leaves the window open while the pattern does not read")

        self.probe("settext", LAST_LINES, str(IDC_OWN_PATTERN), PATTERN)
        wait_for("the lines read under the pattern",
                 self.rows_show("W: 124.75 g MO\\r\\n\town, moving, 124.75 g",
                                "W: 123.45 g ST\\r\\n\town, stable, 123.45 g"), 20)
        check(True, "re-read as the pattern is typed, the lines read as own")
        self.shot_of(LAST_LINES, os.path.join(self.args.shots, "win32-own-format.png"))
        self.probe("click", LAST_LINES, str(IDOK))
        wait_for("the window of the last lines to close", lambda: not self.window(LAST_LINES), 15)
        check(self.field(SETTINGS, IDC_SET_OWN_FORMAT) == PATTERN,
              f"its OK puts the pattern in the settings: {self.field(SETTINGS, IDC_SET_OWN_FORMAT)!r}")

    def run(self):
        for name, value in (("Language", 1033), ("ScaleComPort", 2), ("ScaleComBaud", 3),
                            ("RDataMode", 0), ("KeyDelay", 0), ("StableOnly", 0)):
            self.wine.reg_add(PROFILE, name, value)
        program = self.wine.start(self.args.program)
        try:
            wait_for("the port to open", lambda: self.button() == "Close", 60)
            self.start_target()
            self.probe("syscommand", MAIN_CAPTION, str(SYS_SETTINGS))
            wait_for("the settings window", lambda: self.window(SETTINGS, visible=True), 20)
            self.edit_in_view()
            self.probe("click", SETTINGS, str(IDC_SET_STABLE))
            time.sleep(0.5)
            self.probe("click", SETTINGS, str(IDOK))
            wait_for("the settings window to close", lambda: not self.window(SETTINGS), 15)
            check(self.stored_pattern() == PATTERN,
                  f"the profile holds the pattern: {self.stored_pattern()!r}")
            self.focus_target()
            before = self.typed()
            # Two rounds of the simulator's cycle: four stable lines among eight.
            typed = wait_for("four stable lines typed", lambda: (
                self.typed()[len(before):] if self.typed()[len(before):].count(" ST") >= 4
                else None), 40)
            lines = [line for line in typed.replace("\r", "\n").split("\n") if line]
            # A line the program was typing as the look was taken ends here; only its end is new.
            if before and not before.endswith("\n") and lines:
                lines = lines[1:]
            check(lines and all(line.startswith("W: ") and line.endswith(" ST") for line in lines),
                  f"with the filter on only stable lines are typed: {typed!r}")
        except AssertionError as e:
            check(False, str(e))
        finally:
            self.close_program(program)


def main():
    args = parse_options("--program", "--target", "--probe", "--shots", "--sim")
    start = time.monotonic()
    harness = Harness(args)
    try:
        harness.sim_on_com3("--format", "own", "--interval", "250")
        harness.run()
    finally:
        harness.wine.close()
    return report("the own format in the Windows settings under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
