#!/usr/bin/env python3
"""The Windows program reads a scale on the network under Wine, through Debian's ser2net on
loopback, in one start of the program. The scale on the network is set up in the settings window
and chosen in the port list as tcp://HOST:PORT. Raw TCP, with a pseudo-terminal this script writes
numbered readings to behind ser2net: readings before, during and after ser2net is stopped and
started again are each typed once, in order, and the notices of the lost and restored connection
leave the keyboard with the typing target. Then RFC 2217, with the scale simulator at the A&D
factory framing (2400 baud, 7E1) behind ser2net: the settings window's tick box makes the program
send the line settings, and the simulator's printout is typed exactly. Last, "Find the scale..."
with a raw TCP address set up: the search window finds the simulator there (its line is
ser2net's) and Use it chooses the network row."""
import os
import signal
import socket
import subprocess
import sys
import termios
import tempfile
import time
import tty

from tests.kit.wine import (MAIN_CAPTION, PROFILE, TARGET, WineHarness, check,
                            parse_options, report, wait_for)

SYS_SETTINGS = 560
SYS_FIND_SCALE = 576
SETTINGS = "Settings"
FIND_CAPTION = "Find the scale"
PORT_LIST, OPEN_CLOSE = 1000, 1002
NET_HOST, NET_PORT, NET_COM_PORT = 1060, 1061, 1062
NOTICE_TEXT = 1101
SIM_LINE = "ST,+00012.34  g\r\n"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port):
    """Whether something listens on the loopback port: read from /proc, so no connection is
    made to the device server, which would give its line to that connection."""
    with open("/proc/net/tcp", encoding="ascii") as table:
        next(table)
        for row in table:
            fields = row.split()
            if fields[1].endswith(f":{port:04X}") and fields[3] == "0A":
                return True
    return False


class Ser2net:
    """Debian's ser2net serving one device on a loopback port, raw or with COM port control."""

    def __init__(self, ser2net, device, rfc2217):
        self.ser2net = ser2net
        self.port = free_port()
        self.folder = tempfile.mkdtemp(prefix="vantrel-ser2net-")
        self.config = os.path.join(self.folder, "ser2net.yaml")
        accepter = "telnet(rfc2217),tcp" if rfc2217 else "tcp"
        with open(self.config, "w", encoding="ascii") as f:
            f.write(f"connection: &scale\n  accepter: {accepter},127.0.0.1,{self.port}\n"
                    f"  connector: serialdev,{device},9600n81,local\n")
        self.process = None

    def start(self):
        self.process = subprocess.Popen([self.ser2net, "-n", "-c", self.config],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(f"ser2net listening on {self.port}", lambda: listening(self.port), 15)

    def stop(self):
        if self.process is None:
            return
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(10)
        self.process = None
        wait_for(f"ser2net gone from {self.port}", lambda: not listening(self.port), 15)


def reading(n):
    return f"ST,+{n:05d}.00  g\r\n"


class Harness(WineHarness):
    com_port_control = False

    def start_program(self):
        # As sent, no pause between keys; 2400 baud, 7E1: the A&D factory setting.
        for name, value in (("Language", 1033), ("RDataMode", 0), ("KeyDelay", 0),
                            ("ScaleComBaud", 1), ("LineDataBits", 7), ("LineParity", 1),
                            ("LineStopBits", 1)):
            self.wine.reg_add(PROFILE, name, value)
        # The profile's first port, COM1, opens at the start and is no scale. Wine's own
        # failed its read on a loaded machine before the click below closed it, and the
        # error's message box, left open, kept the program from ending: a silent
        # pseudo-terminal of this script's stands in for it.
        self.com1 = os.openpty()
        tty.setraw(self.com1[1], termios.TCSANOW)
        self.wine.link_com(1, os.ttyname(self.com1[1]))
        program = self.wine.start(self.args.program)
        wait_for("the main window", lambda: self.button() in ("Open", "Close"), 60)
        if self.button() == "Close":
            self.probe("click", MAIN_CAPTION, str(OPEN_CLOSE))
            wait_for("COM1 closed", lambda: self.button() == "Open", 20)
        self.start_target()
        return program

    def set_network(self, port, rfc2217):
        """The settings window's network group: loopback, `port`, the tick box; then OK."""
        self.probe("syscommand", MAIN_CAPTION, str(SYS_SETTINGS))
        wait_for("the settings window", lambda: self.window(SETTINGS, visible=True), 20)
        check(self.probe("settext", SETTINGS, str(NET_HOST), "127.0.0.1") == 0, "host typed in")
        check(self.probe("settext", SETTINGS, str(NET_PORT), str(port)) == 0, "port typed in")
        box = self.child(self.window(SETTINGS), NET_COM_PORT)
        check(box is not None, f"the settings window has the RFC 2217 tick box: {box!r}")
        # The tick box keeps what the last OK stored.
        if rfc2217 != self.com_port_control:
            self.probe("click", SETTINGS, str(NET_COM_PORT))
            self.com_port_control = rfc2217
        self.probe("click", SETTINGS, "1")
        wait_for("the settings window to close", lambda: not self.window(SETTINGS), 20)

    def port_row(self):
        main = self.window(MAIN_CAPTION)
        return self.child(main, PORT_LIST) if main else None

    def notices(self):
        return [self.child(w, NOTICE_TEXT) or "" for w in self.message_boxes()]

    def raw_tcp_across_a_restart(self, ser2net_binary):
        master, slave = os.openpty()
        tty.setraw(slave, termios.TCSANOW)
        server = Ser2net(ser2net_binary, os.ttyname(slave), rfc2217=False)
        try:
            server.start()
            self.set_network(server.port, rfc2217=False)
            row = f"tcp://127.0.0.1:{server.port}"
            # The network's row follows the serial ports' rows, COM1 to COM20 with none above.
            self.probe("select", MAIN_CAPTION, str(PORT_LIST), "20")
            check(self.port_row() == row, f"the port list shows {row}: {self.port_row()!r}")
            self.probe("click", MAIN_CAPTION, str(OPEN_CLOSE))
            wait_for("the connection open", lambda: self.button() == "Close", 30)
            self.focus_target()
            expected = ""
            for n in range(1, 4):
                os.write(master, reading(n).encode())
                expected += reading(n)
            self.expect_typed(expected, "raw TCP: readings 1 to 3 typed", 30)

            server.stop()
            lost = wait_for("the notice of the lost connection",
                            lambda: next((t for t in self.notices() if "lost" in t), None), 30)
            check(f"127.0.0.1:{server.port}" in lost, f"the notice names the scale: {lost!r}")
            check(self.active() == TARGET, f"the notice left the keyboard: {self.active()!r}")
            # The line keeps what the scale sends while the device server is away.
            for n in range(4, 7):
                os.write(master, reading(n).encode())
                expected += reading(n)
            server.start()
            # The notice of the loss ends in "connecting again": only the news of the
            # connection back answers this wait.
            back = wait_for("the notice of the connection back",
                            lambda: next((t for t in self.notices()
                                          if t.startswith("Connected again")), None), 60)
            check(True, f"the notice says the scale is back: {back!r}")
            check(self.active() == TARGET, f"the notice left the keyboard: {self.active()!r}")
            for n in range(7, 10):
                os.write(master, reading(n).encode())
                expected += reading(n)
            self.expect_typed(expected, "raw TCP: readings 1 to 9 each typed once, in order", 30)
        finally:
            server.stop()
            os.close(master)
            os.close(slave)
        return expected

    def rfc2217_at_the_factory_framing(self, ser2net_binary, before):
        sim = subprocess.Popen([self.args.sim, "--format", "and", "--weight", "12.34",
                                "--interval", "300", "--line", "2400,7E1",
                                "--parity-means-7-bits"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        server = None
        try:
            device = sim.stdout.readline().decode().split()[0]
            server = Ser2net(ser2net_binary, device, rfc2217=True)
            server.start()
            # The scale on the network changes while it is open: the program reconnects there.
            self.set_network(server.port, rfc2217=True)
            row = f"rfc2217://127.0.0.1:{server.port}"
            wait_for("the RFC 2217 row chosen", lambda: self.port_row() == row, 20)
            check(True, f"the port list shows {row}")
            wait_for("the connection open", lambda: self.button() == "Close", 30)
            self.focus_target()
            wait_for("two of the simulator's readings typed",
                     lambda: (self.typed() or "")[len(before):].count(SIM_LINE) >= 2, 30)
            # Taken at the close: what came before the settings reached the line may be partial.
            self.probe("click", MAIN_CAPTION, str(OPEN_CLOSE))
            wait_for("the connection closed", lambda: self.button() == "Open", 20)
            time.sleep(0.5)
            got = self.typed()[len(before):]
            lines = got.split("\r\n")
            exact = [line for line in lines[1:-1] if line]
            check(exact and all(line + "\r\n" == SIM_LINE for line in exact),
                  f"RFC 2217 at 2400 7E1: the simulator's lines typed exactly: {got!r}")
        finally:
            if server is not None:
                server.stop()
            sim.terminate()
            sim.wait(5)

    def check_unclipped(self, what):
        result = self.wine.run(self.args.probe, "layout", FIND_CAPTION)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        check(result.returncode == 0, f"{what}: no control or text is clipped: {lines!r}")

    def search_at_a_raw_tcp_address(self, ser2net_binary):
        sim = subprocess.Popen([self.args.sim, "--format", "and", "--weight", "12.34",
                                "--interval", "300"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        server = None
        try:
            device = sim.stdout.readline().decode().split()[0]
            server = Ser2net(ser2net_binary, device, rfc2217=False)
            server.start()
            self.set_network(server.port, rfc2217=False)
            address = f"127.0.0.1:{server.port}"
            self.probe("syscommand", MAIN_CAPTION, str(SYS_FIND_SCALE))
            window = wait_for("the search window",
                              lambda: self.window(FIND_CAPTION, visible=True), 30)
            check(any(f"at {address}, and no other address" in t for t in self.texts(window)),
                  f"the search window names the one address it searches: {self.texts(window)!r}")
            self.check_unclipped("the note with the address")
            started = time.monotonic()
            self.probe("click", FIND_CAPTION, "1")  # Start
            found_text = (f"A&D at {address}, its line as the device server sets it: "
                          f"{SIM_LINE.strip()}")

            def found():
                w = self.window(FIND_CAPTION, visible=True)
                return w if w and any(t.startswith(found_text) for t in self.texts(w)) else None

            try:
                wait_for("the scale found at the address", found, 60)
            except AssertionError:
                w = self.window(FIND_CAPTION)
                check(False, f"found at {address}: the window shows {self.texts(w) if w else None!r}")
                self.probe("click", FIND_CAPTION, "2")
                return
            check(True, f"the search finds {found_text!r} in {time.monotonic() - started:.1f} s")
            self.check_unclipped("the scale found at the address")
            self.probe("click", FIND_CAPTION, "1")  # Use it
            wait_for("the search window to close", lambda: not self.window(FIND_CAPTION, True), 20)
            wait_for("the connection open", lambda: self.button() == "Close", 30)
            row = f"tcp://{address}"
            check(self.port_row() == row, f"Use it chooses {row}: {self.port_row()!r}")
            stored = self.wine.reg_query_dword(PROFILE, "ScaleOnNetwork")
            check(stored == 1, f"Use it stores the network row as chosen: {stored!r}")
            self.probe("click", MAIN_CAPTION, str(OPEN_CLOSE))
            wait_for("the connection closed", lambda: self.button() == "Open", 20)
        finally:
            if server is not None:
                server.stop()
            sim.terminate()
            sim.wait(5)


def main():
    args = parse_options("--program", "--target", "--probe", "--shots", "--sim", "--ser2net")
    start = time.monotonic()
    harness = Harness(args)
    try:
        program = harness.start_program()
        try:
            typed = harness.raw_tcp_across_a_restart(args.ser2net)
            harness.rfc2217_at_the_factory_framing(args.ser2net, typed)
            harness.search_at_a_raw_tcp_address(args.ser2net)
        except AssertionError as e:
            check(False, f"{e}; the windows: {harness.windows()!r}")
        finally:
            harness.close_program(program)
    finally:
        harness.wine.close()
    return report("a scale on the network under Wine", start)


if __name__ == "__main__":
    sys.exit(main())
