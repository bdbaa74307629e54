#!/usr/bin/env python3
"""The Windows search window (its note, its progress and the scale found), the settings window and
the window of the scale's last lines over it in English, Simplified and Traditional Chinese at 100% and 150% (LogPixels 144) under Wine on a
1920x1080 Xvfb screen: every control and its text inside the window, the window wholly on the
screen, and no two controls on top of each other (a control is inside a group box or clear of it).
Screenshots of each go to --shots. The simulated MT-SICS balance behind COM3 is what the search
finds; the native simulator comes from --sim."""
import os
import re
import subprocess
import sys
import time

from tests.kit.wine import (MAIN_CAPTION, PROFILE, WineHarness, check, parse_options, report,
                            wait_for)

DESKTOP = r"HKCU\Control Panel\Desktop"
SYS_FIND_SCALE = 576
SYS_SETTINGS = 560
SC_CLOSE = 0xF060
IDC_SET_OWN_LINES = 1064
# (LANGID, the file names' tag, the search window's caption, the settings window's caption, the
# caption of the window of the last lines)
LANGUAGES = [(1033, "en", "Find the scale", "Settings", "The scale's last lines"),
             (2052, "zh-hans", "查找秤", "设置", "秤最近发送的行"),
             (3076, "zh-hant", "尋找秤", "設定", "秤最近傳送的行")]
CONTROL = re.compile(r"^(-?\d+) (\S+) (-?\d+),(-?\d+) (\d+)x(\d+)((?: [A-Z-]+)*) \"")


def overlaps(lines):
    """Pairs of controls that cover each other: two controls whose rectangles meet, or a control
    that crosses a group box's frame (neither inside it nor clear of it)."""
    boxes = []
    for line in lines:
        m = CONTROL.match(line)
        if m:
            x, y, w, h = (int(m.group(i)) for i in range(3, 7))
            boxes.append((int(m.group(1)), (x, y, x + w, y + h), "GROUP" in m.group(7).split()))
    found = []
    for i, (id_a, a, group_a) in enumerate(boxes):
        for id_b, b, group_b in boxes[i + 1:]:
            meet = min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])
            if not meet:
                continue
            inside = (lambda o, i: o[0] <= i[0] and o[1] <= i[1] and i[2] <= o[2] and i[3] <= o[3])
            if (group_a and inside(a, b)) or (group_b and inside(b, a)):
                continue
            found.append((id_a, id_b))
    return found


class Harness(WineHarness):
    def check_window(self, title, what, shot, settle=0.5):
        time.sleep(settle)
        self.shot_of(title, os.path.join(self.args.shots, shot))
        result = self.wine.run(self.args.probe, "layout", title)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        check(result.returncode == 0, f"{what}: no control or text is clipped: {lines!r}")
        pairs = overlaps(lines)
        check(not pairs, f"{what}: no controls on top of each other: {pairs} in {lines!r}")
        inside, where = self.on_screen(title)
        check(inside, f"{what}: the window lies wholly on the screen: {where!r}")

    def run_language(self, language, tag, find_caption, settings_caption, lines_caption, scale):
        self.wine.reg_add(PROFILE, "Language", language)
        self.wine.reg_add(PROFILE, "ScaleComPort", 2)
        self.wine.reg_add(PROFILE, "ScaleComBaud", 3)
        program = self.wine.start(self.args.program)
        suffix = "" if scale == 100 else "-150"
        where = f"{tag} at {scale}%"
        try:
            wait_for("the main window", lambda: self.window(MAIN_CAPTION), 60)
            time.sleep(1.5)  # the port opens and the window goes to the tray
            self.probe("syscommand", MAIN_CAPTION, str(SYS_SETTINGS))
            wait_for("the settings window", lambda: self.window(settings_caption, visible=True), 15)
            self.check_window(settings_caption, f"the settings window, {where}",
                              f"win32-settings-{tag}{suffix}.png")
            self.probe("click", settings_caption, str(IDC_SET_OWN_LINES))
            wait_for("the window of the last lines",
                     lambda: self.window(lines_caption, visible=True), 15)
            self.check_window(lines_caption, f"the window of the last lines, {where}",
                              f"win32-own-format-{tag}{suffix}.png")
            self.probe("click", lines_caption, "2")
            wait_for("the window of the last lines to close",
                     lambda: not self.window(lines_caption), 15)
            self.probe("click", settings_caption, "2")
            wait_for("the settings window to close", lambda: not self.window(settings_caption), 15)

            self.probe("syscommand", MAIN_CAPTION, str(SYS_FIND_SCALE))
            wait_for("the search window", lambda: self.window(find_caption, visible=True), 30)
            self.check_window(find_caption, f"the search window's note, {where}",
                              f"win32-find-note-{tag}{suffix}.png")
            self.probe("click", find_caption, "1")  # Start
            # The first listen takes 1.3 s: the window shows it while it runs.
            self.check_window(find_caption, f"the search window's progress, {where}",
                              f"win32-find-progress-{tag}{suffix}.png", 0.2)
            wait_for("the scale found", lambda: any(
                "12.34" in t for t in self.texts(self.window(find_caption) or {"children": []})), 150)
            self.check_window(find_caption, f"the search window's result, {where}",
                              f"win32-find-found-{tag}{suffix}.png")
            self.probe("click", find_caption, "2")  # Cancel: back to what was open
            wait_for("the search window to close", lambda: not self.window(find_caption), 15)
        except AssertionError as e:
            check(False, f"{where}: {e}")
        finally:
            self.probe("syscommand", MAIN_CAPTION, str(SC_CLOSE))
            try:
                program.wait(20)
            except subprocess.TimeoutExpired:
                program.kill()


def main():
    args = parse_options("--program", "--probe", "--shots", "--sim")
    start = time.monotonic()
    # A 150% desktop is a large one: the settings window at 150% is taller than 768 pixels.
    harness = Harness(args, screen="1920x1080")
    try:
        harness.sim_on_com3("--format", "sics", "--weight", "12.34", "--line", "9600,8N1",
                            "--on-request", "--parity-means-7-bits")
        harness.list_com3()
        for scale, dpi in ((100, 96), (150, 144)):
            harness.wine.reg_add(DESKTOP, "LogPixels", dpi)
            for language in LANGUAGES:
                harness.run_language(*language, scale)
    finally:
        harness.wine.close()
    return report("search and settings windows' layouts under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
