#!/usr/bin/env python3
"""A log folder that cannot be written, in the Windows program under Wine on Xvfb: the problem is
reported once in a window of its own, and the readings a scale keeps printing still arrive
exactly, neither lost nor doubled, in the window that had the keyboard, which keeps it. A second
problem while the window is open updates it; OK closes it. The window in the three languages and
at 150% (LogPixels 144): its text in full, on the screen. COM5 is a pseudo-terminal this script
writes the scale's lines to, at a steady pace once the typing target has the keyboard. Screenshots
go to --shots."""
import os
import sys
import time

from tests.kit.wine import (APP_NAME, MAIN_CAPTION, PROFILE, TARGET, WineHarness, check,
                            parse_options, report, wait_for)

DESKTOP = r"HKCU\Control Panel\Desktop"
SETTINGS_CAPTION = "Settings"
SYS_SETTINGS = 560
LOG_FOLDER_EDIT = 1038
# (LANGID, the file names' tag, the log problem's text)
LANGUAGES = [(1033, "en", "The log of readings cannot be written; typing goes on."),
             (2052, "zh-hans", "无法写入读数日志；输入照常进行。"),
             (3076, "zh-hant", "無法寫入讀數記錄；輸入照常進行。")]


def scale_line(n):
    """The n-th reading of an A&D balance printing by itself: each one different, so a lost or a
    doubled line shows in what was typed."""
    return f"ST,+{n:05d}.25  g\r\n"


class Harness(WineHarness):
    def problem_windows(self, text):
        """The visible windows of the program that show `text`: its own window or a message box."""
        return [w for w in self.windows()
                if w["visible"] and w["title"] == APP_NAME and any(text in t for t in self.texts(w))]

    def write_lines(self, master, first, count, pause):
        for n in range(first, first + count):
            os.write(master, scale_line(n).encode())
            time.sleep(pause)
        return "".join(scale_line(n) for n in range(first, first + count))

    def expect_typed(self, text, what):
        try:
            wait_for(what, lambda: self.typed() == text, 20)
            check(True, what)
        except AssertionError:
            typed = self.typed() or ""
            check(False, f"{what}: expected {len(text)} characters, the target holds {len(typed)}: "
                         f"{typed[-200:]!r}")

    def check_fits_screen(self, what):
        inside, where = self.on_screen(APP_NAME)
        check(inside, f"{what}: the window lies wholly on the screen: {where!r}")

    def check_layout(self, what):
        result = self.wine.run(self.args.probe, "layout", APP_NAME)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        check(result.returncode == 0, f"{what}: its text and button are not clipped: {lines!r}")

    def start_program(self, language, folder):
        for name, value in (("Language", language), ("ScaleComPort", 4), ("ScaleComBaud", 3),
                            ("RDataMode", 0)):
            self.wine.reg_add(PROFILE, name, value)
        self.wine.reg_add(PROFILE, "LogFolder", folder, "REG_SZ")
        master, slave = self.new_pty()
        program = self.wine.start(self.args.program)
        wait_for("the port to open", lambda: self.button() in ("Close", "关闭", "關閉"), 60)
        time.sleep(1.0)  # the window goes to the tray
        self.start_target()
        self.focus_target()
        return program, master, slave

    def scenario_typing_goes_on(self, folder, text):
        """Readings before, while and after the problem shows; the window keeps the keyboard."""
        program, master, slave = self.start_program(1033, folder)
        try:
            check(self.active() == TARGET, f"the typing target has the keyboard: {self.active()!r}")
            expected = (self.typed() or "") + self.write_lines(master, 1, 5, 0.1)
            shown = wait_for("the log problem", lambda: self.problem_windows(text), 30)
            check(len(shown) == 1, f"the problem shows in one window: {shown!r}")
            # The scale goes on printing while the window is open.
            expected += self.write_lines(master, 6, 25, 0.1)
            self.expect_typed(expected, "30 readings typed exactly into the focused window while "
                                        "the problem shows")
            check(self.active() == TARGET,
                  f"the typing target keeps the keyboard: {self.active()!r}")
            shown = self.problem_windows(text)
            check(len(shown) == 1 and any(folder in t for t in self.texts(shown[0])),
                  f"one window shows the problem and the folder: {shown!r}")
            self.shot_of(APP_NAME, os.path.join(self.args.shots, "win32-log-problem.png"))
            self.check_layout("the log problem")
            self.check_fits_screen("the log problem")

            # Another folder that cannot be written: its problem goes into the same window.
            other = folder + "\\other"
            self.probe("syscommand", MAIN_CAPTION, str(SYS_SETTINGS))
            wait_for("the settings window", lambda: self.window(SETTINGS_CAPTION, visible=True), 15)
            self.probe("settext", SETTINGS_CAPTION, str(LOG_FOLDER_EDIT), other)
            self.probe("click", SETTINGS_CAPTION, "1")
            wait_for("the settings window to close", lambda: not self.window(SETTINGS_CAPTION), 15)
            self.focus_target()
            expected = (self.typed() or "") + self.write_lines(master, 31, 5, 0.1)
            try:
                wait_for("the second problem", lambda: any(
                    other in t for w in self.problem_windows(text) for t in self.texts(w)), 20)
            except AssertionError:
                pass
            shown = self.problem_windows(text)
            check(len(shown) == 1 and any(other in t for t in self.texts(shown[0])),
                  f"a second problem updates the open window instead of a second one: {shown!r}")
            self.expect_typed(expected, "the readings after the second problem are typed exactly")
            check(self.active() == TARGET,
                  f"the typing target still has the keyboard: {self.active()!r}")

            self.probe("click", APP_NAME, "1")
            try:
                wait_for("the window to close", lambda: not self.problem_windows(text), 15)
                check(True, "OK closes the problem window")
            except AssertionError:
                check(False, "OK closes the problem window")
        except AssertionError as e:
            check(False, str(e))
        finally:
            self.end_program(program, master, slave)

    def scenario_language(self, language, tag, text, folder, scale):
        """The window in one language and scale: the table's text and the folder, nothing
        clipped, on the screen."""
        where = f"{tag} at {scale}%"
        program, master, slave = self.start_program(language, folder)
        try:
            expected = (self.typed() or "") + self.write_lines(master, 1, 3, 0.1)
            shown = wait_for(f"the log problem, {where}", lambda: self.problem_windows(text), 30)
            time.sleep(0.5)
            check(len(shown) == 1 and any(t.startswith(text) and folder in t
                                          for t in self.texts(shown[0])),
                  f"{where}: the window shows {text!r} and the folder: {shown!r}")
            self.expect_typed(expected, f"{where}: the readings are typed")
            suffix = "" if scale == 100 else "-150"
            self.shot_of(APP_NAME, os.path.join(self.args.shots, f"win32-log-problem-{tag}{suffix}.png"))
            self.check_layout(f"the log problem, {where}")
            self.check_fits_screen(f"the log problem, {where}")
        except AssertionError as e:
            check(False, f"{where}: {e}")
        finally:
            self.end_program(program, master, slave)


def main():
    args = parse_options("--program", "--target", "--probe", "--shots")
    start = time.monotonic()
    harness = Harness(args)
    try:
        # A folder under a regular file cannot be made or written even by root, which a
        # read-only folder would not stop.
        with open(os.path.join(harness.wine.prefix, "drive_c", "not-a-folder"), "w") as f:
            f.write("a file where the log folder's parent should be\n")
        folder = "C:\\not-a-folder\\logs"
        harness.scenario_typing_goes_on(folder, LANGUAGES[0][2])
        for scale, dpi in ((100, 96), (150, 144)):
            harness.wine.reg_add(DESKTOP, "LogPixels", dpi)
            for language, tag, text in LANGUAGES:
                harness.scenario_language(language, tag, text, folder, scale)
    finally:
        harness.wine.close()
    return report("log problem under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
