#!/usr/bin/env python3
"""Find the scale in the Windows program under Wine on Xvfb, with the simulator behind COM3 as a
real line would behave: an A&D balance printing by itself at 2400 7E1, a Sartorius balance at
1200 7O1 and an MT-SICS balance at 9600 8N1, both answering only a request. Each is found by the
search window from the window's menu, Use it stores its settings, and its readings then arrive
exactly in a focused window. Before the first search the program reads the A&D balance at 2400
8N1, and what it types is what the line makes of 7-bit frames read as 8 bits. One Wine prefix
and one start of the program for all of it. The native simulator comes from --sim (a Linux
build's tools/scale-sim/vantrel-scale-sim)."""
import argparse
import os
import subprocess
import sys
import termios
import time

from tests.kit.wine import MAIN_CAPTION, PROFILE, WineHarness, check, report, wait_for

FIND_CAPTION = "Find the scale"
SYS_FIND_SCALE = 576
BAUD_INDEX = {1200: 0, 2400: 1, 4800: 2, 9600: 3}
PARITY = {"N": 0, "E": 1, "O": 2}
REQUEST_PRESET = {"A&D": 0, "MT-SICS": 1, "Sartorius": 2}

# (simulator format, family, baud, framing, on request, the line the scale prints)
# The A&D balance prints by itself: the search finds it by listening, and Use it stores no
# request. Before its search it is read at the wrong framing (wrong_line).
CONTINUOUS_A_AND_D = ("and", "A&D", 2400, "7E1", False, "ST,+00012.34  g\r\n")
SCALES = [
    CONTINUOUS_A_AND_D,
    ("sbi", "Sartorius", 1200, "7O1", True, "+     12.34 g  \r\n"),
    ("sics", "MT-SICS", 9600, "8N1", True, "S S      12.34 g\r\n"),
]


def seven_bit_frames_read_as_8n1(text, parity):
    """What a receiver at 8N1 and the same rate makes of 7-bit frames: the parity bit is bit 7."""
    result = bytearray()
    for c in text.encode():
        odd_ones = bin(c).count("1") % 2
        bit = odd_ones if parity == "E" else 1 - odd_ones
        result.append(c | (bit << 7))
    return bytes(result)


class Harness(WineHarness):
    sim = None
    device = None

    def leave_something_to_change(self):
        """A pseudo-terminal cannot take CS7 or PARENB, and Linux refuses (EINVAL) a tcsetattr
        whose only changes are ones it cannot take: Wine's second SetCommState at the same rate
        and a 7-bit framing with parity fails there, where a real UART takes it. IMAXBEL, which
        Wine clears each time and nothing here reads, gives that call a change to make."""
        fd = os.open(self.device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            attributes = termios.tcgetattr(fd)
            attributes[0] |= termios.IMAXBEL
            termios.tcsetattr(fd, termios.TCSANOW, attributes)
        finally:
            os.close(fd)

    def start_sim(self, fmt, baud, framing, on_request):
        self.stop_sim()
        command = [self.args.sim, "--format", fmt, "--weight", "12.34", "--line",
                   f"{baud},{framing}", "--interval", "500", "--parity-means-7-bits"]
        if on_request:
            command.append("--on-request")
        self.sim = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.device = self.sim.stdout.readline().decode().split()[0]
        self.wine.link_com(3, self.device)

    def stop_sim(self):
        if self.sim:
            self.sim.terminate()
            self.sim.wait(5)
            self.sim = None

    def typed_since(self, before, lines, line_length):
        """Waits for `lines` whole lines typed after `before`; returns what was typed since."""
        def enough():
            now = self.typed() or ""
            return now[len(before):] if len(now) - len(before) >= lines * line_length else None
        try:
            wait_for(f"{lines} readings typed", enough, 30)
        except AssertionError:
            pass
        time.sleep(0.2)
        return (self.typed() or "")[len(before):]

    def whole_lines_typed(self, line, lines):
        """What the focused target takes in from the first line end on (a reading may have been
        on its way while it took the focus), cut at the last line end once `lines` lines came."""
        start = self.typed() or ""
        self.focus_target()
        try:
            wait_for("a line end typed", lambda: "\r\n" in (self.typed() or "")[len(start):], 20)
        except AssertionError:
            return (self.typed() or "")[len(start):]
        now = self.typed()
        before = now[:now.rindex("\r\n") + 2]
        typed = self.typed_since(before, lines, len(line))
        return typed[:typed.rindex("\r\n") + 2] if "\r\n" in typed else typed

    def wrong_line(self):
        """The A&D balance read at its rate but 8N1: every character whose parity bit is set
        arrives above 0x7F and types nothing (the CR of the line end among them); the others
        type as they are."""
        fmt, family, baud, framing, on_request, line = CONTINUOUS_A_AND_D
        received = seven_bit_frames_read_as_8n1(line, framing[1])
        # The Enter of a line end is typed for its CR; an LF on its own types nothing.
        expected = bytes(c for c in received if c < 0x80).decode().replace("\n", "")
        expected = expected.replace("\r", "\r\n")
        self.start_sim(fmt, baud, framing, on_request)
        for name, value in (("ScaleComPort", 2), ("ScaleComBaud", BAUD_INDEX[baud]),
                            ("Language", 1033), ("RDataMode", 0)):
            self.wine.reg_add(PROFILE, name, value)
        self.start_target()
        self.wine.start(self.args.program)
        wait_for("the main window", lambda: self.window(MAIN_CAPTION), 60)
        wait_for("the port open", lambda: self.button() == "Close", 20)
        self.focus_target()
        before = self.typed()
        typed = self.typed_since(before, 3, len(expected))
        # The first reading may have been on its way while the target took the focus.
        whole = typed[typed.find("\n") + 1:] if not typed.startswith(expected) else typed
        count = len(whole) // max(1, len(expected))
        check(count >= 2 and whole[:count * len(expected)] == expected * count,
              f"2400 7E1 read at 2400 8N1 types {expected!r} per reading (the model's "
              f"{received!r} without its bytes above 0x7F): typed {typed!r}")

    def find(self, fmt, family, baud, framing, on_request, line):
        self.probe("syscommand", MAIN_CAPTION, str(SYS_FIND_SCALE))
        window = wait_for("the search window", lambda: self.window(FIND_CAPTION, visible=True), 30)
        check(self.button() == "Open", f"{family}: the search window has closed our port")
        check(any("writes only four" in t for t in self.texts(window)),
              f"{family}: the search window says what it writes before it starts")
        # Our port is closed now: the next scale takes COM3's place.
        self.start_sim(fmt, baud, framing, on_request)
        started = time.monotonic()
        self.probe("click", FIND_CAPTION, "1")  # Start
        found_text = f"{family} on COM3, {baud} baud, {framing}: {line.strip()}"

        def found():
            w = self.window(FIND_CAPTION, visible=True)
            return w if w and any(t.startswith(found_text) for t in self.texts(w)) else None

        try:
            wait_for(f"{family} found", found, 150)
        except AssertionError:
            w = self.window(FIND_CAPTION)
            check(False, f"{family} found: the window shows {self.texts(w) if w else None!r}")
            self.probe("click", FIND_CAPTION, "2")
            return
        took = time.monotonic() - started
        check(True, f"the search finds {found_text!r} in {took:.1f} s")
        asks = any("only when asked" in t for t in self.texts(self.window(FIND_CAPTION) or
                                                              {"children": []}))
        check(asks == on_request, f"{family}: the window says the scale prints only when asked: "
              f"{asks}, as it is: {on_request}")
        if family == "MT-SICS":
            self.shot_of(FIND_CAPTION, os.path.join(self.args.shots, "win32-find-found.png"))
        self.leave_something_to_change()
        self.probe("click", FIND_CAPTION, "1")  # Use it
        try:
            wait_for("the search window to close", lambda: not self.window(FIND_CAPTION, True), 20)
            wait_for("the port open", lambda: self.button() == "Close", 20)
            check(True, f"{family}: Use it opens the port")
        except AssertionError as e:
            check(False, f"{family}: Use it opens the port ({e}): {self.windows()!r}")
            return
        stored = {name: self.wine.reg_query_dword(PROFILE, name)
                  for name in ("ScaleComPort", "ScaleComBaud", "LineDataBits", "LineParity",
                               "LineStopBits", "AskScale", "AskRequestPreset")}
        want = {"ScaleComPort": 2, "ScaleComBaud": BAUD_INDEX[baud],
                "LineDataBits": int(framing[0]), "LineParity": PARITY[framing[1]],
                "LineStopBits": int(framing[2]), "AskScale": 1 if on_request else 0}
        if on_request:
            want["AskRequestPreset"] = REQUEST_PRESET[family]
        check(all(stored[k] == v for k, v in want.items()),
              f"{family}: Use it stores {want}: the profile holds {stored}")
        typed = self.whole_lines_typed(line, 2)
        count = len(typed) // len(line)
        check(count >= 2 and typed == line * count,
              f"{family}: its readings arrive exactly in the focused window: typed {typed!r}")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--target", "--probe", "--shots", "--sim"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    start = time.monotonic()
    harness = Harness(args)
    try:
        harness.list_com3()
        harness.wrong_line()
        for scale in SCALES:
            harness.find(*scale)
    finally:
        harness.stop_sim()
        harness.wine.close()
    return report("search under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
