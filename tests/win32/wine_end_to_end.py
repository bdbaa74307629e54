#!/usr/bin/env python3
"""The Windows program end to end under Wine on Xvfb, with a pseudo-terminal as COM5 and a real
tray host: typing in each receive mode, escape commands, the tray menu and double click, the
registry profile, a port that does not open, one that opens but cannot be configured, an
unplugged port and its reopen, Enter and Escape in the main window, the three languages with the
restart (also while the port is open), the About box, the main window and the About box at
150% (LogPixels 144) with nothing clipped, and the settings window with what it switches on
(the pause between characters and the typing method, asking the scale on the timer and on the
hot key, stable readings only, a key after each reading, typing at the line end, the Run key),
also at 150%. Screenshots go to --shots."""
import os
import re
import select
import sys
import time

from tests.kit.wine import (APP_NAME, MAIN_CAPTION, PROFILE, TARGET, WineHarness, check,
                            parse_options, report, slowness, wait_for)

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
SETTINGS_CAPTION = "Settings"
ADAPTER = "USB Serial Adapter X2 with a long friendly name (COM3)"
ABOUT = "About Vantrel"
DESKTOP = r"HKCU\Control Panel\Desktop"


class Harness(WineHarness):
    sizes_at_100 = (None, None)  # the main window's and the About box's client sizes
    settings_at_100 = None  # the settings window's client size

    def stop_icon_shown(self, name):
        """The stop icon is the only red in a message box: a red disc behind a white cross."""
        path = os.path.join(self.args.shots, name)
        self.shot_of(APP_NAME, path)
        with open(path, "rb") as f:
            data = f.read()
        header = re.match(rb"P6\s+\d+\s+\d+\s+(\d+)\s", data)  # one blank, then the pixels
        size = 1 if int(header.group(1)) < 256 else 2  # 16-bit samples are big-endian
        samples = data[header.end():][::size]  # the high bytes are enough here
        red = sum(1 for i in range(0, len(samples) - 2, 3)
                  if samples[i] > 180 and samples[i + 1] < 90 and samples[i + 2] < 90)
        os.unlink(path)
        print(f"     {red} red pixels in {name}", flush=True)
        return red > 100

    def held_by_anyone(self, path):
        """Whether a process of ours still has `path` open; Wine's server holds the descriptors of
        the handles its clients keep."""
        for pid in filter(str.isdigit, os.listdir("/proc")):
            if int(pid) == os.getpid():
                continue
            try:
                fds = os.listdir(f"/proc/{pid}/fd")
            except OSError:
                continue
            for fd in fds:
                try:
                    if os.readlink(f"/proc/{pid}/fd/{fd}") == path:
                        return True
                except OSError:
                    pass
        return False

    def press_in_main_window(self, key):
        self.probe("foreground", MAIN_CAPTION)
        time.sleep(0.3)
        self.wine.xdotool("key", key)
        time.sleep(1.0)

    def layout(self, title, what):
        """The window's client size; checks that every control and its text fit in it."""
        result = self.wine.run(self.args.probe, "layout", title)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        check(result.returncode == 0, f"{what}: no control or text is clipped: {lines!r}")
        size = re.match(r"client (\d+)x(\d+)", lines[0]) if lines else None
        return (int(size.group(1)), int(size.group(2))) if size else None

    # The tray icon sits at the right end of the tray host along the top edge; its menu opens
    # below it, the first item's text centred 24 pixels from the top and the items 16.9 pixels
    # apart (measured on its screenshot: 16 hit the item above the ninth). The keyboard stays with
    # the focused window, so the item is clicked.
    def tray_menu(self, position, shot=None):
        self.wine.xdotool("mousemove", "1012", "12", "click", "3")
        time.sleep(1.0)
        if shot:
            self.wine.screenshot(shot, "300x225+724+0")
        self.wine.xdotool("mousemove", "974", str(round(24 + 16.9 * position)), "click", "1")
        time.sleep(0.5)

    def scenario_typing_tray_unplug(self):
        for name, value in (("Language", 1033), ("ScaleComPort", 4), ("ScaleComBaud", 3),
                            ("RDataMode", 0)):
            self.wine.reg_add(PROFILE, name, value)
        master, slave = self.new_pty()
        program = self.wine.start(self.args.program)
        main = wait_for("the main window", lambda: self.window(MAIN_CAPTION), 40)
        wait_for("the port to open", lambda: self.child(self.window(MAIN_CAPTION), 1002) == "Close", 20)
        # A fresh look: the first one may predate the lists' selections.
        main = self.window(MAIN_CAPTION)
        check(not main["visible"], "COM5 opens at start and the window hides in the tray")
        check(self.child(main, 1001) == "9600", "the baud list shows 9600")

        self.start_target()
        self.focus_target()

        os.write(master, b"  +12.5kg\r\n")
        expected = "  +12.5kg\r\n"
        self.expect_typed(expected, "Normal Mode types the whole line")
        os.write(master, b"\x1bE.")
        expected += "\r\n"
        self.expect_typed(expected, "ESC E . presses Enter")
        os.write(master, b"Ab:")
        expected += "Ab:"
        self.expect_typed(expected, "Shift is pressed around capitals and colons")
        os.write(master, b"\x1bE.")
        expected += "\r\n"
        self.expect_typed(expected, "a second ESC E . presses Enter again")

        self.tray_menu(4, os.path.join(self.args.shots, "win32-tray-menu.png"))
        check(self.wine.reg_query_dword(PROFILE, "RDataMode") == 2, "Only number from the tray menu stores mode 2")
        self.focus_target()
        os.write(master, b"GS,  +12.5kg 13.0\r\n")
        expected += "  +12.5\r\n"
        self.expect_typed(expected, "Only number types the first number and the line end")

        self.tray_menu(3)
        check(self.wine.reg_query_dword(PROFILE, "RDataMode") == 1, "Only weight stores mode 1")
        self.focus_target()
        os.write(master, b"GS,  +12.5kg\r\n")
        expected += "  +12.5kg\r\n"
        self.expect_typed(expected, "Only weight drops what comes before the value")

        self.tray_menu(2)
        check(self.wine.reg_query_dword(PROFILE, "RDataMode") == 0, "Normal Mode stores mode 0")

        self.wine.xdotool("mousemove", "1012", "12")
        time.sleep(0.5)
        self.wine.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        try:
            wait_for("the window to come back", lambda: self.window(MAIN_CAPTION, visible=True), 15)
            check(True, "a double click on the tray icon shows the window again")
        except AssertionError:
            check(False, "a double click on the tray icon shows the window again")
        time.sleep(0.5)
        self.shot_of(MAIN_CAPTION, os.path.join(self.args.shots, "win32-main-open.png"))

        # With the lists disabled the focus is on the button: a dialog's Enter would click it.
        self.press_in_main_window("Return")
        main = self.window(MAIN_CAPTION)
        check(program.poll() is None and main["visible"] and self.child(main, 1002) == "Close",
              "Enter in the main window neither ends it nor closes the port")

        # The caption's minimize command hides the window in the tray instead.
        self.probe("syscommand", MAIN_CAPTION, str(0xF020))
        try:
            wait_for("the window to hide", lambda: self.window(MAIN_CAPTION, visible=False), 10)
            check(True, "minimize hides the window in the tray")
        except AssertionError:
            check(False, "minimize hides the window in the tray")
        self.wine.xdotool("mousemove", "1012", "12")
        time.sleep(0.5)
        self.wine.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        wait_for("the window to come back", lambda: self.window(MAIN_CAPTION, visible=True), 15)

        # The adapter is pulled out mid-read: half a line is on its way.
        os.write(master, b"12")
        time.sleep(0.02)
        os.close(master)
        os.close(slave)
        try:
            boxes = wait_for("the unplug message", self.message_boxes, 20)
            time.sleep(1.0)
            boxes = self.message_boxes()
            text = " ".join(self.texts(boxes[0]))
            check(len(boxes) == 1, "unplugging shows exactly one message")
            check("COM5" in text, f"the message names the port: {text!r}")
            check(self.child(self.window(MAIN_CAPTION), 1002) == "Open", "the port is Closed again")
            self.shot_of(APP_NAME, os.path.join(self.args.shots, "win32-unplugged.png"))
            self.dismiss_message_box()
        except AssertionError as e:
            check(False, str(e))

        self.check_unconfigurable_port()

        master, slave = self.new_pty()
        self.probe("click", MAIN_CAPTION, "1002")
        wait_for("the reopen", lambda: self.child(self.window(MAIN_CAPTION), 1002) == "Close", 20)
        check(not self.message_boxes(), "the reopen succeeds without a message")
        check(self.held_by_anyone(os.ttyname(slave)), "the open port's device is held by Wine")
        check(not self.window(MAIN_CAPTION)["visible"], "after the reopen the window is in the tray")
        self.focus_target()
        expected = self.typed() + "7.5\r\n"
        os.write(master, b"7.5\r\n")
        self.expect_typed(expected, "typing works after the reopen")

        # An A&D reading names the scale's family; "Zero" then writes its command to the port.
        expected = self.typed() + "ST,+00012.50  g\r\n"
        os.write(master, b"ST,+00012.50  g\r\n")
        self.expect_typed(expected, "an A&D reading is typed")
        self.tray_menu(8)  # "Zero", after "Open the log folder"
        written = b""
        for _ in range(10):
            written += self.read_requests(master, 1)
            if b"\n" in written:
                break
        check(written == b"Z\r\n", f"Zero from the tray menu writes Z CR LF (wrote {written!r})")

        # "Exit", the last item, after "Open the log folder", "Zero", "Tare" and "Print".
        self.tray_menu(11)
        try:
            program.wait(20)
            check(True, "Exit from the tray menu ends the program")
        except Exception:
            check(False, "Exit from the tray menu ends the program")
        os.close(master)
        os.close(slave)

    def check_unconfigurable_port(self):
        """COM5 leads to a regular file: it opens, but Wine has no line settings for it."""
        not_a_line = os.path.join(self.wine.prefix, "not-a-line")
        open(not_a_line, "w").close()
        self.wine.link_com(5, not_a_line)
        self.probe("click", MAIN_CAPTION, "1002")
        try:
            wait_for("the configuration failure", self.message_boxes, 20)
            time.sleep(1.0)
            boxes = self.message_boxes()
            text = " ".join(self.texts(boxes[0]))
            check(len(boxes) == 1, "a port without line settings shows exactly one message")
            m = re.search(r"(Reading the line settings of|Configuring) COM5: (\S.*)", text)
            check(m is not None, f"the message names the port and what Wine said: {text!r}")
            check(self.stop_icon_shown("configure-failure.ppm"), "the message carries the stop icon")
            self.dismiss_message_box()
        except AssertionError as e:
            check(False, str(e))
        main = self.window(MAIN_CAPTION)
        check(main["visible"] and self.child(main, 1002) == "Open",
              "after the failure the window stays shown and the port Closed")
        check(not self.held_by_anyone(os.path.realpath(not_a_line)),
              "the port that could not be set up is released")

    def check_port_tip(self):
        """Discovery read the serenum tree: row 2 (COM3) holds the adapter's friendly name, too
        wide for the drop-down, and hovering it shows the whole name in a tool tip."""
        found = self.wine.xdotool("search", "--name", "^" + re.escape(MAIN_CAPTION) + "$").stdout.split()
        g = dict(line.split("=") for line in
                 self.wine.xdotool("getwindowgeometry", "--shell", found[-1]).stdout.decode().split())
        x, y = int(g["X"]), int(g["Y"])
        self.wine.xdotool("mousemove", str(x + 150), str(y + 30), "click", "1")
        time.sleep(1.0)
        row_y = y + 52 + 16 * 2
        self.wine.xdotool("mousemove", str(x + 60), str(row_y))
        time.sleep(0.3)
        self.wine.xdotool("mousemove", str(x + 62), str(row_y + 1))
        try:
            wait_for("the port tip", lambda: any(
                w["class"] == "tooltips_class32" and w["visible"] and w["title"] == ADAPTER
                for w in self.windows()), 10)
            check(True, "a friendly name too wide for the port list shows in a tool tip over row COM3")
        except AssertionError:
            check(False, "a friendly name too wide for the port list shows in a tool tip over row COM3")
        self.wine.screenshot(os.path.join(self.args.shots, "win32-port-tip.png"),
                             "560x140+{}+{}".format(max(0, x - 8), max(0, y - 8)))
        self.wine.xdotool("mousemove", str(x + 150), str(y + 30), "click", "1")
        time.sleep(0.5)

    def scenario_languages(self):
        # COM10 does not exist: every start shows the open failure and leaves the window shown.
        self.wine.reg_add(PROFILE, "ScaleComPort", 9)
        self.wine.reg_add(PROFILE, "Language", 1033)
        # One adapter known to the serial enumerator; its name carries digits besides its port.
        enum = r"HKLM\SYSTEM\CurrentControlSet\Services\serenum\Enum"
        instance = r"FTDIBUS\VID_0403+PID_6001\A1"
        self.wine.reg_add(enum, "Count", 1)
        self.wine.reg_add(enum, "0", instance, "REG_SZ")
        self.wine.reg_add("HKLM\\SYSTEM\\CurrentControlSet\\Enum\\" + instance, "FriendlyName",
                          ADAPTER, "REG_SZ")
        self.wine.start(self.args.program)
        for language, failure, shot, next_item, stored in (
                (1033, "Open fail", "win32-main-en.png", 512, 2052),
                (2052, "打开失败", "win32-main-zh-hans.png", 528, 3076),
                (3076, "打開失敗", "win32-main-zh-hant.png", None, None)):
            boxes = wait_for(f"the open failure in {language}", self.message_boxes, 40)
            time.sleep(0.5)
            texts = self.texts(self.message_boxes()[0])
            check(any(t.startswith(failure) for t in texts),
                  f"{language}: a missing port shows {failure!r}: {texts!r}")
            text = " ".join(texts)
            check("COM10" in text, f"{language}: the message names COM10")
            if language == 1033:
                check(not self.stop_icon_shown("open-failure.ppm"), "the open failure shows no icon")
            self.dismiss_message_box()
            main = wait_for("the main window", lambda: self.window(MAIN_CAPTION, visible=True), 10)
            time.sleep(0.5)
            self.shot_of(MAIN_CAPTION, os.path.join(self.args.shots, shot))
            if language == 1033:
                self.check_port_tip()
                self.probe("syscommand", MAIN_CAPTION, "16")
                about = wait_for("the About box", lambda: self.window("About Vantrel", visible=True), 15)
                check("Vantrel，1.0" in self.texts(about), "the About box shows the version")
                time.sleep(0.5)
                self.shot_of("About Vantrel", os.path.join(self.args.shots, "win32-about.png"))
                self.sizes_at_100 = (self.layout(MAIN_CAPTION, "the main window at 100%"),
                                     self.layout(ABOUT, "the About box at 100%"))
                self.probe("click", "About Vantrel", "1")
                wait_for("the About box to close", lambda: not self.window("About Vantrel", visible=True), 10)
            if next_item is None:
                break
            self.probe("syscommand", MAIN_CAPTION, str(next_item))
            wait_for("the restart", lambda: self.wine.reg_query_dword(PROFILE, "Language") == stored, 20)
            check(True, f"the language item stores {stored} and restarts the program")
        # The focus is on the port list; a dialog's Enter would end it as OK.
        self.press_in_main_window("Return")
        check(self.window(MAIN_CAPTION, visible=True) is not None and not self.message_boxes(),
              "Enter in the main window with the port closed neither ends it nor opens the port")
        self.press_in_main_window("Escape")
        try:
            wait_for("the program to end", lambda: self.window(MAIN_CAPTION) is None, 15)
            check(True, "Escape ends the program")
        except AssertionError:
            check(False, "Escape ends the program")
            self.probe("syscommand", MAIN_CAPTION, str(0xF060))

    def scenario_150_percent(self):
        """LogPixels 144, read by each program as it starts: the main window, the About box and
        the settings window grow by half against 100% and keep every control and its text
        inside."""
        self.wine.reg_add(DESKTOP, "LogPixels", 144)
        self.wine.reg_add(PROFILE, "Language", 1033)
        self.wine.reg_add(PROFILE, "ScaleComPort", 9)
        program = self.wine.start(self.args.program)
        try:
            wait_for("the open failure at 150%", self.message_boxes, 40)
            self.dismiss_message_box()
            wait_for("the main window", lambda: self.window(MAIN_CAPTION, visible=True), 10)
            time.sleep(0.5)
            self.shot_of(MAIN_CAPTION, os.path.join(self.args.shots, "win32-main-150.png"))
            main = self.layout(MAIN_CAPTION, "the main window at 150%")
            self.probe("syscommand", MAIN_CAPTION, "16")
            wait_for("the About box", lambda: self.window(ABOUT, visible=True), 15)
            time.sleep(0.5)
            self.shot_of(ABOUT, os.path.join(self.args.shots, "win32-about-150.png"))
            about = self.layout(ABOUT, "the About box at 150%")
            self.probe("click", ABOUT, "1")
            self.settings_dialog([])
            settings = self.layout(SETTINGS_CAPTION, "the settings window at 150%")
            self.probe("click", SETTINGS_CAPTION, "2")
            wait_for("the settings window to close", lambda: not self.window(SETTINGS_CAPTION), 15)
            for name, small, large in (("main window", self.sizes_at_100[0], main),
                                       ("About box", self.sizes_at_100[1], about),
                                       ("settings window", self.settings_at_100, settings)):
                ratio = large[0] / small[0] if small and large else 0
                print(f"     {name}: client {small} at 100%, {large} at 150%", flush=True)
                check(1.35 <= ratio <= 1.65, f"the {name} is {ratio:.2f} times as wide at 150%")
        except AssertionError as e:
            check(False, str(e))
        finally:
            self.probe("syscommand", MAIN_CAPTION, str(0xF060))
            program.wait(20)
            self.wine.reg_add(DESKTOP, "LogPixels", 96)

    def scenario_language_while_open(self):
        """A language item while COM5 is open: the new instance comes up in that language, opens
        COM5 again and types."""
        self.wine.reg_add(PROFILE, "Language", 1033)
        self.wine.reg_add(PROFILE, "ScaleComPort", 4)
        master, slave = self.new_pty()
        program = self.wine.start(self.args.program)
        wait_for("the port to open", lambda: self.button() == "Close", 40)
        self.probe("syscommand", MAIN_CAPTION, "512")
        try:
            program.wait(20)
            check(True, "a language item ends the running instance")
        except Exception:
            check(False, "a language item ends the running instance")
        try:
            wait_for("the new instance to open COM5",
                     lambda: self.button() == "关闭", 40)
            check(True, "the new instance comes up in Simplified Chinese with COM5 open")
        except AssertionError:
            check(False, "the new instance comes up in Simplified Chinese with COM5 open: "
                         f"{self.window(MAIN_CAPTION)!r}, messages {self.message_boxes()!r}")
        check(not self.message_boxes(), "the new instance opens COM5 without a message")
        check(not self.window(MAIN_CAPTION)["visible"], "the new instance hides in the tray")
        self.focus_target()
        expected = self.typed() + "  +3.25kg\r\n"
        os.write(master, b"  +3.25kg\r\n")
        self.expect_typed(expected, "the new instance types a scale line")
        self.probe("syscommand", MAIN_CAPTION, str(0xF060))
        wait_for("the new instance to end", lambda: self.window(MAIN_CAPTION) is None, 20)
        os.close(master)
        os.close(slave)

    def read_requests(self, master, seconds):
        """Everything the program wrote to the line during `seconds`."""
        got = b""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                got += os.read(master, 256)
        return got

    def first_request(self, master, seconds):
        """What the program writes first to the line, waited for up to `seconds` (a loaded
        machine takes its time from a hot key to the request)."""
        ready, _, _ = select.select([master], [], [], seconds)
        return os.read(master, 256) if ready else b""

    def run_key(self):
        out = self.wine.run("reg", "query", RUN_KEY, "/v", APP_NAME).stdout.decode("utf-8", "replace")
        for line in out.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == APP_NAME and parts[1] == "REG_SZ":
                return parts[2]
        return None

    def settings_dialog(self, clicks, texts=(), rows=()):
        """Opens the settings from the system menu, fills edits with `texts` and picks combo box
        `rows` ((control id, value) pairs), clicks `clicks` (control ids). Returns the window as
        it opened."""
        self.probe("syscommand", MAIN_CAPTION, "560")
        opened = wait_for("the settings window",
                          lambda: self.window(SETTINGS_CAPTION, visible=True), 15)
        time.sleep(0.5)
        for verb, pairs in (("settext", texts), ("select", rows)):
            for control, value in pairs:
                check(self.probe(verb, SETTINGS_CAPTION, str(control), str(value)) == 0,
                      f"{verb} {value!r} in control {control} of the settings window")
        for control in clicks:
            self.probe("click", SETTINGS_CAPTION, str(control))
            time.sleep(0.3)
        return opened

    def settings_ok(self):
        self.probe("click", SETTINGS_CAPTION, "1")
        wait_for("the settings window to close", lambda: not self.window(SETTINGS_CAPTION), 15)

    def scenario_settings(self):
        """The values of [SET] at start, the settings window, the hot key, a restart, a hostile
        value."""
        for name, value in (("Language", 1033), ("ScaleComPort", 4), ("RDataMode", 0),
                            ("AskScale", 1), ("AskIntervalMs", 300), ("AskRequestPreset", 1),
                            ("StableOnly", 1), ("AfterReading", 2), ("TypeAtLineEnd", 1)):
            self.wine.reg_add(PROFILE, name, value)
        master, slave = self.new_pty()
        program = self.wine.start(self.args.program)
        wait_for("the port to open", lambda: self.button() == "Close", 40)
        self.start_target()
        self.read_requests(master, 0.3)  # what came while the target started
        got = self.read_requests(master, 1.5)
        check(3 <= got.count(b"SI\r\n") <= 6 and got.replace(b"SI\r\n", b"") == b"",
              f"the timer asks with MT-SICS SI CR LF every 300 ms: {got!r}")

        self.focus_target()
        expected = self.typed()
        # One burst: a moving reading, then two stable ones.
        os.write(master, b"S D      12.34 g\r\nS S      12.35 g\r\nS S      12.36 g\r\n")
        expected += "S S      12.35 g\r\n\tS S      12.36 g\r\n\t"
        self.expect_typed(expected, "one burst: the moving reading dropped, each stable line typed "
                                    "on its own with Tab after it")

        # A line of no known format is not typed either; a window of the program says so once,
        # with the line, and the keyboard stays with the target.
        os.write(master, b"Weight 12.37\r\nS S      12.38 g\r\n")
        expected += "S S      12.38 g\r\n\t"
        self.expect_typed(expected, "a line of no known format left out, the stable one typed")
        notice = "Type stable readings only: lines whose format is not known"

        def notices():
            return [w for w in self.windows() if w["visible"] and w["title"] == APP_NAME and
                    any(notice in t and "Weight 12.37" in t for t in self.texts(w))]

        wait_for("the notice of the lines left out", notices, 15)
        os.write(master, b"S S      12.39 g\r\n")
        expected += "S S      12.39 g\r\n\t"
        self.expect_typed(expected, "with the notice shown, readings still reach the target")
        self.probe("click", APP_NAME, "1")
        wait_for("the notice to close", lambda: not notices(), 15)

        # The settings window: a 40 ms pause, fixed US keys, ask on the hot key, start with the
        # session.
        dialog = self.settings_dialog([1013, 1024], texts=[(1025, 40)], rows=[(1026, 2)])
        check(dialog is not None and "Type stable readings only" in self.texts(dialog),
              "the system menu's item opens the settings window")
        check(dialog is not None and self.child(dialog, 1025) == "0" and
              self.child(dialog, 1026) == "By the target's keyboard layout",
              "the typing group shows no pause and typing by the layout at first")
        self.shot_of(SETTINGS_CAPTION, os.path.join(self.args.shots, "win32-settings.png"))
        self.settings_at_100 = self.layout(SETTINGS_CAPTION, "the settings window at 100%")
        self.settings_ok()
        check(self.wine.reg_query_dword(PROFILE, "AskScale") == 2, "OK stores AskScale 2 (hot key)")
        for name, value in (("KeyDelay", 40), ("TypingMethod", 2)):
            stored = self.wine.reg_query_dword(PROFILE, name)
            check(stored == value, f"OK stores {name} {value}: {stored!r}")
        run = self.run_key()
        check(run is not None and run.startswith('"') and run.lower().endswith('vantrel.exe"'),
              f"Start with the session writes the quoted program path under Run: {run!r}")
        self.read_requests(master, 0.5)
        got = self.read_requests(master, 1.0)
        check(got == b"", f"with the hot key chosen the timer stops: {got!r}")
        self.focus_target()
        self.wine.xdotool("key", "ctrl+shift+F9")
        got = self.first_request(master, 10 * slowness()) + self.read_requests(master, 1.0)
        check(got == b"SI\r\n", f"Ctrl+Shift+F9 asks the scale once: {got!r}")

        # A restart keeps the settings; a hostile value reads as its default.
        self.probe("syscommand", MAIN_CAPTION, str(0xF060))
        program.wait(20)
        self.wine.reg_add(PROFILE, "AfterReading", 0xFFFFFFFF)
        program = self.wine.start(self.args.program)
        wait_for("the port to open again", lambda: self.button() == "Close", 40)
        self.focus_target()
        time.sleep(0.5)
        self.wine.xdotool("key", "ctrl+shift+F9")
        got = self.read_requests(master, 1.5)
        check(got == b"SI\r\n", f"after a restart the hot key still asks the scale: {got!r}")
        expected = self.typed() + "S S      1.00 g\r\n"
        os.write(master, b"S S      1.00 g\r\n")
        self.expect_typed(expected, "an AfterReading of 0xFFFFFFFF reads as nothing after a reading")

        # The typing values came back with the restart; a pause beyond 1000 ms is brought to it.
        # The line group: 7 data bits, even parity, RTS/CTS, DTR and RTS raised.
        dialog = self.settings_dialog([1024, 1031], texts=[(1025, 5000)],
                                      rows=[(1027, 0), (1028, 1), (1030, 1)])
        check(dialog is not None and self.child(dialog, 1027) == "8" and
              self.child(dialog, 1028) == "None" and self.child(dialog, 1029) == "1",
              f"the line group shows 8N1 at first: {dialog!r}")
        check(dialog is not None and self.child(dialog, 1025) == "40" and
              self.child(dialog, 1026) == "As fixed US keys",
              f"after a restart the window shows the 40 ms pause and fixed US keys: {dialog!r}")
        self.settings_ok()
        check(self.run_key() is None, "clearing Start with the session removes the Run value")
        stored = self.wine.reg_query_dword(PROFILE, "KeyDelay")
        check(stored == 1000, f"a pause of 5000 ms is stored as the largest, 1000: {stored!r}")
        for name, value in (("LineDataBits", 7), ("LineParity", 1), ("LineStopBits", 1),
                            ("LineFlowControl", 1), ("LineRaiseDtrRts", 1)):
            stored = self.wine.reg_query_dword(PROFILE, name)
            check(stored == value, f"OK stores {name} {value}: {stored!r}")
        self.probe("syscommand", MAIN_CAPTION, str(0xF060))
        try:
            program.wait(20)
        except Exception:
            check(False, "the program ends")
        # The later runs type at full speed by the layout.
        self.wine.reg_add(PROFILE, "KeyDelay", 0)
        self.wine.reg_add(PROFILE, "TypingMethod", 0)
        for name, value in (("LineDataBits", 8), ("LineParity", 0), ("LineFlowControl", 0),
                            ("LineRaiseDtrRts", 0)):
            self.wine.reg_add(PROFILE, name, value)
        os.close(master)
        os.close(slave)

    def scenario_reading(self):
        """The reading in a template's form with a decimal comma, its log in a folder of the
        prefix, and the settings window's check of the template as it is typed."""
        for name, value in (("AskScale", 0), ("StableOnly", 0), ("AfterReading", 1),
                            ("TypeAtLineEnd", 0), ("TypeWhat", 1), ("DecimalMark", 2)):
            self.wine.reg_add(PROFILE, name, value)
        self.wine.reg_add(PROFILE, "ReadingTemplate", "{value}{tab}{unit}{enter}", "REG_SZ")
        logs = os.path.join(self.wine.prefix, "drive_c", "vantrel-logs")
        os.makedirs(logs, exist_ok=True)
        self.wine.reg_add(PROFILE, "LogFolder", "C:\\vantrel-logs", "REG_SZ")
        master, slave = self.new_pty()
        program = self.wine.start(self.args.program)
        wait_for("the port to open", lambda: self.button() == "Close", 40)
        self.focus_target()
        expected = self.typed() + "12,35\tg\r\n-0,042\tkg\r\n"
        # After a silence, as a scale that prints when its key is pressed: bytes at once after
        # the opening may end a line begun before it, and the template leaves that out.
        time.sleep(2)
        os.write(master, b"ST,+00012.35  g\r\nS S     -0.042 kg\r\n")
        self.expect_typed(expected, "each reading typed as {value}{tab}{unit}{enter} with a comma, "
                                    "the template's Enter the only one")
        rows = ""
        try:
            wait_for("the log's rows", lambda: any(
                "-0,042" in open(os.path.join(logs, f), encoding="utf-8").read()
                for f in os.listdir(logs)), 15)
            rows = "".join(open(os.path.join(logs, f), encoding="utf-8", newline="").read()
                           for f in os.listdir(logs))
        except AssertionError:
            pass
        check(rows.startswith("time;port;family;value;unit;status;typed;raw\r\n") and
              ";COM5;A&D;12,35;g;stable;12,35{tab}g{enter};" in rows and
              ";MT-SICS;-0,042;kg;stable;" in rows,
              f"the log of readings in C:\\vantrel-logs, ';' beside the comma: {rows!r}")

        self.settings_dialog([], texts=[(1034, "{vlaue}")])
        time.sleep(0.3)
        dialog = self.window(SETTINGS_CAPTION)
        check(dialog is not None and self.child(dialog, 1035) == "Unknown field: {vlaue}",
              f"the template is checked as it is typed: {dialog and self.child(dialog, 1035)!r}")
        self.shot_of(SETTINGS_CAPTION, os.path.join(self.args.shots, "win32-settings-reading.png"))
        self.probe("click", SETTINGS_CAPTION, "2")
        wait_for("the settings window to close", lambda: not self.window(SETTINGS_CAPTION), 15)

        self.probe("syscommand", MAIN_CAPTION, str(0xF060))
        program.wait(20)
        self.wine.reg_add(PROFILE, "TypeWhat", 0)
        self.wine.reg_add(PROFILE, "AfterReading", 0)
        self.wine.reg_add(PROFILE, "LogFolder", "", "REG_SZ")
        os.close(master)
        os.close(slave)


def main():
    args = parse_options("--program", "--target", "--probe", "--shots")
    start = time.monotonic()
    harness = Harness(args)
    try:
        harness.scenario_typing_tray_unplug()
        harness.scenario_settings()
        harness.scenario_reading()
        harness.scenario_language_while_open()
        harness.scenario_languages()
        harness.scenario_150_percent()
    finally:
        harness.wine.close()
    return report("end-to-end run", start)


if __name__ == "__main__":
    sys.exit(main())
