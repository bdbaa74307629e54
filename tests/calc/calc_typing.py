"""The Linux program types scale readings into LibreOffice Calc: each reading of a pseudo-terminal
scale, in "Only number" mode on a US layout, must land in its cell as the number the scale sent.
Calc's own X11 toolkit reads a key released and pressed again within one server millisecond as
auto-repeat, so repeated digits (11, 1005.50, 220.00) are the point of the test.

    /usr/bin/python3 -m tests.calc.calc_typing --program build/platform/linux/qt/vantrel \
        --toolkit gen
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import tty

from tests.kit.calc import TOOLKITS, Calc
from tests.kit.script import wait_for
from tests.kit.xdisplay import VirtualDisplay

PORT = 4
ONLY_NUMBER = 2
# What the scale prints, and what the cell must hold.
READINGS = [
    ("ST,GS,+00011.00,kg\r\n", 11.0),
    ("N     +   1005.50 g\r\n", 1005.5),
    ("+00220.00\r\n", 220.0),
]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def read_ui_dump(path):
    values = {}
    try:
        with open(path, encoding="utf-8") as dump:
            for line in dump:
                key, _, value = line.rstrip("\n").partition("=")
                values.setdefault(key, value)
    except FileNotFoundError:
        pass
    return values


class Scale:
    """A pseudo-terminal the program opens as port PORT through its per-user ports folder."""

    def __init__(self, config_home):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave, termios.TCSANOW)
        ports = os.path.join(config_home, "MarloVantrel", "ports")
        os.makedirs(ports, exist_ok=True)
        os.symlink(os.ttyname(self.slave), os.path.join(ports, f"com{PORT}"))

    def write(self, text):
        os.write(self.master, text.encode("ascii"))


def screenshot(display, name):
    """The screen into $VANTREL_SCREENSHOT_DIR, when it is set: what the cell got, to look at."""
    folder = os.environ.get("VANTREL_SCREENSHOT_DIR")
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name)], env=display.env,
                       timeout=30)


def start_program(display, program, folder, settings=f"RDataMode={ONLY_NUMBER}\n",
                  locale_env=None):
    """The program with its profile in `folder` (`settings` are its lines besides the port), its
    port open, gone to the tray. `locale_env` is the desktop's locale (LANG, LC_ALL, LOCPATH);
    C when there is none."""
    config = os.path.join(folder, "config")
    os.makedirs(os.path.join(config, "MarloVantrel"), exist_ok=True)
    with open(os.path.join(config, "MarloVantrel", "vantrel.ini"), "w") as profile:
        profile.write(f"[[SET]]\nScaleComPort={PORT - 1}\n{settings}")
    scale = Scale(config)
    env = dict(display.env, XDG_CONFIG_HOME=config, HOME=folder, XDG_RUNTIME_DIR=folder,
               QT_QPA_PLATFORM="xcb")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("LC_ALL", None)
    env.update(locale_env or {"LANG": "C"})
    dump = os.path.join(folder, "ui.dump")
    with open(os.path.join(folder, "vantrel.err"), "w") as errors:
        display.start([program, "--dump-ui", dump], env=env, stderr=errors)

    def ready():
        ui = read_ui_dump(dump)
        return ui.get("portOpen") == "1" and ui.get("inTray") == "1"

    wait_for("the program to open its port and go to the tray", ready, 30)
    return scale


def type_readings(program, toolkit, readings, layout="us", calc_locale="en-US",
                  settings=f"RDataMode={ONLY_NUMBER}\n", locale_env=None, name="calc"):
    """Calc with `toolkit` focused on a display of its own with `layout`, the program typing each
    (line, number) of `readings` from its scale into A1, A2, ...: each cell must be that number.
    `calc_locale` None: Calc reads numbers in the locale of `locale_env`, as the program does."""
    display = VirtualDisplay()
    calc = Calc(dict(display.env, **(locale_env or {})))
    folder = tempfile.mkdtemp(prefix="vantrel-calc-test-")
    try:
        display.start_tray_host()
        subprocess.run(["setxkbmap", layout], env=display.env, check=True, timeout=30)
        calc.start(locale=calc_locale, toolkit=toolkit)
        print(f"{name}: LibreOffice Calc ({toolkit}, {layout} layout) started in "
              f"{calc.start_seconds:.1f} s", flush=True)
        scale = start_program(display, program, folder, settings, locale_env)
        calc.focus_cell("A1")
        # The scale prints its first line after a silence, as one that prints when its key is
        # pressed does: bytes at once after the opening may end a line begun before it, and
        # the stable-readings filter and the template leave that out (kLineUnderWayWindow, 1 s).
        time.sleep(2)
        for row, (line, number) in enumerate(readings, start=1):
            scale.write(line)
            kind, value, shown = calc.wait_for_cell(f"A{row}")
            screenshot(display, f"{name}-{toolkit}-{row}.png")
            check(kind == "VALUE" and value == number,
                  f"{name}: {line.strip()!r} in A{row}: {kind} {value} {shown!r}, want {number}")
    finally:
        calc.stop()
        display.close()
        shutil.rmtree(folder, ignore_errors=True)


def verdict(began):
    """The time since `began` and the exit status: 1 when a check failed."""
    print(f"took {time.monotonic() - began:.1f} s")
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the Linux program (build/.../vantrel)")
    parser.add_argument("--toolkit", choices=TOOLKITS, default="gen")
    args = parser.parse_args()
    began = time.monotonic()
    type_readings(os.path.abspath(args.program), args.toolkit, READINGS)
    return verdict(began)


if __name__ == "__main__":
    sys.exit(main())
