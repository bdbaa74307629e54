"""What the Wine tests share: a Wine session of their own (fresh prefix, Xvfb on a free display, a
tray host) and a harness that reads the Windows program's windows through the window probe and
gives it a pseudo-terminal as COM5. Scripts import it as tests.kit.wine, run from the source
folder with python3 -m."""
import argparse
import os
import re
import shutil
import struct
import subprocess
import tempfile
import termios
import time
import tty

from tests.kit import script
from tests.kit.script import end_processes

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
WINE_FONTS = ["/usr/share/wine/fonts/" + name for name in ("marlett.ttf", "tahoma.ttf", "tahomabd.ttf")]
CJK_FONT = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"

PROFILE = r"HKCU\Software\MarloVantrel\vantrel\[SET]"
MAIN_CAPTION = "Vantrel https://vantrel.example/"
TARGET = "Typing target"  # the typing target's caption
APP_NAME = "vantrel"  # the message boxes' caption: the executable's base name
LINE = re.compile(r'^(\d) (\S+) "((?:[^"\\]|\\.)*)"(.*)$')
CHILD = re.compile(r' (-?\d+):"((?:[^"\\]|\\.)*)"')
ESCAPE = re.compile(r"\\(.)", re.S)
SC_CLOSE = 0xF060
WHERE = re.compile(r"^(-?\d+),(-?\d+) (\d+)x(\d+) screen (\d+)x(\d+)")


failures = []

# A loaded machine slows Wine's starts and windows several times over, not without end.
MOST_SLOWNESS = 3.0


def slowness():
    """How many times longer than on an idle machine a wait may take now: the load per core this
    process may run on, from 1 up to MOST_SLOWNESS."""
    load = os.getloadavg()[0] / len(os.sched_getaffinity(0))
    return min(MOST_SLOWNESS, max(1.0, load))


def wait_for(what, check, timeout=30.0, interval=0.2):
    """The kit's wait_for with the time-out stretched by the load: Wine tests run side by side,
    and beside builds, and what takes 5 s alone can take 15 s then. Only a wait that ends in a
    failure gets longer."""
    return script.wait_for(what, check, timeout * slowness(), interval)


def check(condition, what):
    """Prints the check's outcome; a failed one is kept for `report`."""
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def parse_options(*names):
    """The command line of a Wine script: each of `names` (as "--program") a required option."""
    parser = argparse.ArgumentParser()
    for option in names:
        parser.add_argument(option, required=True)
    return parser.parse_args()


def report(what, start):
    """How long the run took since `start`; the exit status: 1 if any check failed."""
    print(f"{what} took {time.monotonic() - start:.1f} s")
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


FW_NORMAL = 400
SC_CLOSE = 0xF060


def caption_font(face, height, weight):
    """A LOGFONTW as WindowMetrics stores it: `height` in pixels at 96 dpi (Wine scales it),
    negative for the characters' own height; any character set."""
    fields = struct.pack("<5i8B", height, 0, 0, 0, weight, 0, 0, 0, 1, 0, 0, 0, 0x22)
    return fields + face.encode("utf-16-le").ljust(64, b"\0")


class WineSession:
    # The Xvfb screen; a 150% desktop is usually larger (1920x1080).
    DEFAULT_SCREEN = "1024x768"

    def __init__(self, screen=DEFAULT_SCREEN):
        self.screen = screen
        self.prefix = tempfile.mkdtemp(prefix="vantrel-wine-")
        self.processes = []
        self.display = None
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        # Xvfb picks a free display itself and writes its number to the pipe: numbers chosen by
        # looking at /tmp would collide with other sessions starting at the same moment.
        # -noreset: a layout set with setxkbmap stays when the last client leaves.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 f"{self.screen}x24", "-noreset", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                pass_fds=(write_end,))
        self.processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = int(number)
        self.env["DISPLAY"] = f":{self.display}"
        self.processes.append(subprocess.Popen(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
             "200", "--height", "24", "--SetDockType", "true"], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        subprocess.run([WINE, "wineboot", "-i"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120 * slowness())
        # wineboot returns while the new prefix is still being set up; on a loaded machine a
        # program started then could fail to load ("reg add" exiting 1, c0000135). Waiting for
        # the prefix's processes to end leaves it settled.
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=180 * slowness())
        self._install_fonts()
        # Without a window manager, Wine draws captions and frames itself.
        self.reg_add(r"HKCU\Software\Wine\X11 Driver", "Managed", "N", "REG_SZ")
        # Wine links COM ports to the host's serial devices; the test decides which exist.
        for link in os.listdir(self.dosdevices):
            if link.startswith("com"):
                os.unlink(os.path.join(self.dosdevices, link))

    def _install_fonts(self):
        """Wine's own dialog and symbol fonts, and a Chinese font linked behind them."""
        fonts = os.path.join(self.prefix, "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        for source in WINE_FONTS + [CJK_FONT]:
            if os.path.exists(source):
                target = os.path.join(fonts, os.path.basename(source))
                if not os.path.exists(target):
                    shutil.copy(source, target)
        link = f"{os.path.basename(CJK_FONT)},Droid Sans Fallback"
        for face in ("Tahoma", "Microsoft Sans Serif", "MS Shell Dlg"):
            self.reg_add(r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink",
                         face, link, "REG_MULTI_SZ")
        # Wine draws its own captions in bold MS Shell Dlg, and the bold face finds no glyph in
        # the linked font, which has no bold: Chinese captions showed as boxes. The caption font
        # of Windows 10 is of normal weight; Wine's own size, the link then applies as in the
        # dialogs' bodies.
        self.reg_add(r"HKCU\Control Panel\Desktop\WindowMetrics", "CaptionFont",
                     caption_font("MS Shell Dlg", -11, FW_NORMAL).hex().upper(), "REG_BINARY")

    @property
    def dosdevices(self):
        return os.path.join(self.prefix, "dosdevices")

    def link_com(self, number, device):
        path = os.path.join(self.dosdevices, f"com{number}")
        if os.path.lexists(path):
            os.unlink(path)
        os.symlink(device, path)

    def start(self, *args):
        process = subprocess.Popen([WINE, *args], env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, *args, timeout=None):
        """A Wine program to its end; by default given a minute, more on a loaded machine."""
        if timeout is None:
            timeout = 60 * slowness()
        return subprocess.run([WINE, *args], env=self.env, capture_output=True, timeout=timeout)

    def reg_add(self, key, name, value, kind="REG_DWORD"):
        self.run("reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f").check_returncode()

    def reg_query_dword(self, key, name):
        out = self.run("reg", "query", key, "/v", name).stdout.decode("utf-8", "replace")
        for line in out.splitlines():
            parts = line.split()
            if len(parts) >= 3 and parts[0] == name and parts[1] == "REG_DWORD":
                return int(parts[2], 16)
        return None

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=20)

    def screenshot(self, path, crop=None):
        shot = ["import", "-window", "root"]
        if crop:
            shot += ["-crop", crop, "+repage"]
        subprocess.run(shot + [path], env=self.env, check=True, timeout=30)

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        end_processes(self.processes)
        shutil.rmtree(self.prefix, ignore_errors=True)


def unescape(text):
    """The probe's escapes undone in one pass: a backslash of the text comes doubled."""
    return ESCAPE.sub(lambda m: {"n": "\n", "r": "\r"}.get(m.group(1), m.group(1)), text)


class WineHarness:
    """The program's windows as the window probe lists them, and the means to act on them."""

    def __init__(self, args, screen=WineSession.DEFAULT_SCREEN):
        self.args = args
        self.wine = WineSession(screen)
        os.makedirs(args.shots, exist_ok=True)

    def windows(self):
        try:
            out = self.wine.run(self.args.probe, "list", timeout=90).stdout.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            # Seen on a loaded machine: the probe's own Wine process stalled before it ran, while
            # the program's window thread sat idle in GetMessage. Nothing seen this time.
            print("note: the window probe did not answer within 90 s", flush=True)
            return []
        result = []
        for line in out.splitlines():
            m = LINE.match(line)
            if m:
                children = [(int(i), unescape(t)) for i, t in CHILD.findall(m.group(4))]
                result.append({"visible": m.group(1) == "1", "class": m.group(2),
                               "title": unescape(m.group(3)), "children": children})
        return result

    @staticmethod
    def child(window, control):
        return next((text for i, text in window["children"] if i == control), None)

    def button(self):
        """The Open/Close button's text, None while there is no main window."""
        main = self.window(MAIN_CAPTION)
        return self.child(main, 1002) if main else None

    def texts(self, window):
        return [text for _, text in window["children"]]

    def window(self, title, visible=None):
        for w in self.windows():
            if w["title"] == title and (visible is None or w["visible"] == visible):
                return w
        return None

    def message_boxes(self):
        return [w for w in self.windows()
                if w["title"] == APP_NAME and w["class"] == "#32770" and w["visible"]]

    def probe(self, *args):
        return self.wine.run(self.args.probe, *args).returncode

    def active(self):
        """The foreground window's caption."""
        return self.wine.run(self.args.probe, "active").stdout.decode("utf-8", "replace").strip()

    def end_program(self, program, master, slave):
        """Closes the main window, as its caption's close button does, and the pseudo-terminal."""
        self.close_program(program)
        os.close(master)
        os.close(slave)

    def on_screen(self, title):
        """Whether the window lies wholly on the screen, and the probe's words for where it is."""
        out = self.wine.run(self.args.probe, "where", title).stdout.decode("utf-8", "replace").strip()
        m = WHERE.match(out)
        if m is None:
            return False, out
        x, y, width, height, screen_width, screen_height = (int(g) for g in m.groups())
        return x >= 0 and y >= 0 and x + width <= screen_width and y + height <= screen_height, out

    def dismiss_message_box(self):
        self.probe("click", APP_NAME, "2")  # IDCANCEL, which the OK-only box also answers to
        self.probe("click", APP_NAME, "1")
        wait_for("the message box to close", lambda: not self.message_boxes(), 15)

    def shot_of(self, title, path):
        found = self.wine.xdotool("search", "--name", "^" + re.escape(title) + "$").stdout.split()
        if not found:
            self.wine.screenshot(path)
            return
        geometry = self.wine.xdotool("getwindowgeometry", "--shell", found[-1]).stdout.decode()
        g = dict(line.split("=") for line in geometry.split())
        margin = 8
        crop = "{}x{}+{}+{}".format(int(g["WIDTH"]) + 2 * margin, int(g["HEIGHT"]) + 2 * margin,
                                    max(0, int(g["X"]) - margin), max(0, int(g["Y"]) - margin))
        self.wine.screenshot(path, crop)

    def sim_on_com3(self, *options):
        """The native simulator (--sim) with `options`, its pseudo-terminal linked as COM3; it
        ends with the session."""
        sim = subprocess.Popen([self.args.sim, *options], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
        self.wine.processes.append(sim)
        self.wine.link_com(3, sim.stdout.readline().decode().split()[0])
        return sim

    def list_com3(self):
        """COM3 in the system's list of serial ports, as a USB adapter's port."""
        enum = r"HKLM\SYSTEM\CurrentControlSet\Services\serenum\Enum"
        instance = r"FTDIBUS\VID_0403+PID_6001\A1"
        self.wine.reg_add(enum, "Count", 1)
        self.wine.reg_add(enum, "0", instance, "REG_SZ")
        self.wine.reg_add("HKLM\\SYSTEM\\CurrentControlSet\\Enum\\" + instance,
                          "FriendlyName", "USB Serial Port (COM3)", "REG_SZ")

    def typed(self):
        """What the typing target has taken in, None before it started."""
        try:
            with open(self.out_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except (AttributeError, FileNotFoundError):
            return None

    def start_target(self):
        """The typing target (--target), once; it writes what it takes in to a file."""
        if getattr(self, "out_path", None):
            return
        self.out_path = os.path.join(self.wine.prefix, "typed.txt")
        self.wine.start(self.args.target, "Z:" + self.out_path.replace("/", "\\"))
        # Started: its file is there. It may hold keys already by the first look (the program's
        # port can be open with a scale printing), so an empty file is not what to wait for. A Wine
        # start can stall for a minute on a loaded two-core machine.
        wait_for("the typing target", lambda: self.typed() is not None, 60)

    def focus_target(self):
        """The typing target in the foreground; back at once when it is there, whatever the load.
        Where it does not come, the checks of what it took in say so."""
        self.probe("foreground", TARGET)
        try:
            wait_for("the typing target in the foreground", lambda: self.active() == TARGET, 10)
        except AssertionError:
            pass

    def expect_typed(self, text, what, timeout=15):
        """A check that the typing target comes to hold exactly `text`."""
        try:
            wait_for(what, lambda: self.typed() == text, timeout)
            check(True, what)
        except AssertionError:
            check(False, f"{what}: expected {text!r}, the target holds {self.typed()!r}")

    def close_program(self, program):
        """Closes the program's main window, as its caption's close button does, and waits for
        it to end."""
        self.probe("syscommand", MAIN_CAPTION, str(SC_CLOSE))
        try:
            program.wait(20 * slowness())
        except subprocess.TimeoutExpired:
            check(False, "the program ends")
            program.kill()

    def new_pty(self):
        master, slave = os.openpty()
        tty.setraw(slave, termios.TCSANOW)
        self.wine.link_com(5, os.ttyname(slave))
        return master, slave
