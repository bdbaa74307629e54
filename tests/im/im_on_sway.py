"""The Linux program types scale readings through sway's virtual keyboard into a native Wayland
application (a GTK 4 entry, or a page in Firefox ESR) while Fcitx 5 serves it as the compositor's
input method, in English or in Chinese: every reading must arrive exactly, read back by the
application, and Fcitx 5 must be left as it was.

    python3 -m tests.im.im_on_sway --program build/platform/linux/qt/vantrel --im fcitx5 \
        --state chinese [--app gtk4|firefox] [--logs FOLDER]
"""
import argparse
import os
import queue
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

from tests.im.im_apps import FirefoxPage
from tests.im.im_desktop import FCITX_PROFILE
from tests.kit.script import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
NOBODY = 65534
PORT = 4
READINGS = ["ST,GS,+00011.00,kg", "N     +   1005.50 g", "S S     1005.50 g",
            "ST,GS,    12.5,kg"]
# Digits, which every input method passes as they are.
PROBE = "0"
FCITX_STATES = {"english": ("-c", "1"), "chinese": ("-o", "2")}


class SwayDesktop:
    """A headless sway run as nobody (it refuses root), a session bus, Fcitx 5 when asked for,
    all in `folder`; every process that carries the folder in its environment ends with it."""

    def __init__(self, folder, im, logs=None):
        self.folder = folder
        self.logs = logs
        run = os.path.join(folder, "run")
        os.mkdir(run, 0o700)
        if os.geteuid() == 0:
            os.chown(run, NOBODY, NOBODY)
        client = os.path.join(folder, "client")
        os.mkdir(client, 0o700)
        config = os.path.join(folder, "sway.config")
        with open(config, "w") as f:
            f.write("input type:keyboard xkb_layout us\noutput HEADLESS-1 resolution 800x600\n"
                    "focus_follows_mouse no\nxwayland disable\n")
        os.chmod(folder, 0o755)
        os.chmod(config, 0o644)
        drop = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        self.processes = []
        self.start(["env", "-i", "PATH=/usr/sbin:/usr/bin:/sbin:/bin", f"HOME={run}",
                    f"XDG_RUNTIME_DIR={run}", "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                    "WLR_RENDERER=pixman", *(drop if os.geteuid() == 0 else []), "sway", "-c",
                    config], env={"VANTREL_TEST_FOLDER": folder})
        self.run = run
        socket = os.path.join(run, "wayland-1")
        wait_for("sway's socket", lambda: os.path.exists(socket), 10, 0.05)
        self.config = os.path.join(folder, "config")
        os.makedirs(os.path.join(self.config, "fcitx5"))
        with open(os.path.join(self.config, "fcitx5", "profile"), "w") as f:
            f.write(FCITX_PROFILE)
        self.env = {"PATH": "/usr/bin:/bin", "HOME": folder, "XDG_CONFIG_HOME": self.config,
                    "XDG_RUNTIME_DIR": client, "WAYLAND_DISPLAY": socket,
                    "XDG_SESSION_TYPE": "wayland", "GSETTINGS_BACKEND": "memory",
                    "NO_AT_BRIDGE": "1", "GTK_A11Y": "none", "GTK_USE_PORTAL": "0",
                    "LANG": "C.UTF-8", "VANTREL_TEST_FOLDER": folder}
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.im = im
        if im == "fcitx5":
            self.start(["fcitx5", "--disable=notificationitem", *self.fcitx_trace()],
                       **self.log_to("fcitx5"))
            wait_for("Fcitx 5 to answer", lambda: self.fcitx(["-n"]).returncode == 0, 30)

    def log_to(self, name):
        """Popen's options that send a process's output to `name`.log in the logs folder, when
        one was asked for."""
        if self.logs is None:
            return {}
        log = open(os.path.join(self.logs, f"{name}.log"), "w")
        return {"stdout": log, "stderr": subprocess.STDOUT}

    def fcitx_trace(self):
        """Fcitx 5's arguments for its own log of every key it takes and gives back."""
        return ["--verbose=*=5,key_trace=5"] if self.logs is not None else []

    def start(self, argv, env=None, **options):
        options.setdefault("stdout", subprocess.DEVNULL)
        options.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=env or self.env, **options)
        self.processes.append(process)
        return process

    def fcitx(self, args):
        return subprocess.run(["fcitx5-remote", *args], env=self.env, capture_output=True,
                              text=True, timeout=20)

    def state(self):
        return self.fcitx([]).stdout.strip() if self.im == "fcitx5" else ""

    def set_state(self, state):
        if self.im != "fcitx5":
            return
        flag, wanted = FCITX_STATES[state]
        wait_for(f"Fcitx 5 state {wanted}",
                 lambda: self.fcitx([flag]) and self.state() == wanted, 20)

    def command(self, command):
        socket = next(f for f in os.listdir(self.run) if f.startswith("sway-ipc."))
        return subprocess.run(["swaymsg", "-s", os.path.join(self.run, socket), command],
                              capture_output=True, text=True, timeout=20).returncode

    def close(self):
        marker = f"VANTREL_TEST_FOLDER={self.folder}".encode()
        for process in reversed(self.processes):
            process.terminate()
        for process in self.processes:
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        # What the session bus started on its own (portals a toolkit asked for) carries the mark.
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        os.kill(int(pid), signal.SIGTERM)
            except OSError:
                pass


class WaylandEntry:
    """tests/im/gtk4_entry.py as a native Wayland client: (line, keys pressed for it) per Enter,
    and whether it is focused. `env`: what it gets beyond the desktop's environment."""

    app_id = "gtk4-entry"

    def __init__(self, desktop, env=None):
        self.lines = queue.Queue()
        self.ready = threading.Event()
        self.keys = []
        self.process = desktop.start(
            [sys.executable, os.path.join(HERE, "gtk4_entry.py")],
            env=dict(desktop.env, GDK_BACKEND="wayland", GSK_RENDERER="cairo", **(env or {})),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_state, daemon=True).start()

    def wait_ready(self, timeout):
        return self.ready.wait(timeout)

    def await_keys(self, master):
        """Returns once the entry has a probe line the program typed through the port: a client
        just started may bind the seat's keyboard after it has the focus, and keys that come
        before are lost for any keyboard (sway, no input method, 8 runs side by side: one lost its
        first reading; a loaded two-core run lost all 16)."""
        await_probe(self, master)

    def _read(self):
        for line in self.process.stdout:
            self.lines.put((line.rstrip("\n"), list(self.keys)))
            self.keys.clear()

    def _read_state(self):
        for line in self.process.stderr:
            if line.strip() == "ready":
                self.ready.set()
            elif line.startswith("key "):
                self.keys.append(line[4:].strip())


class WaylandFirefox(FirefoxPage):
    """The key log page in Firefox ESR as a native Wayland client; with a logs folder, its
    Wayland messages go to firefox.log."""

    app_id = "firefox-esr"

    def __init__(self, desktop):
        trace = {"WAYLAND_DEBUG": "1"} if desktop.logs is not None else {}
        super().__init__(_Logging(desktop, "firefox"),
                         env={"MOZ_ENABLE_WAYLAND": "1", "GDK_BACKEND": "wayland", **trace})
        self.restarts = 0

    def wait_ready(self, timeout, restarts=2):
        """Whether the page is ready within `timeout`. Firefox on a headless compositor crashes
        now and then in its start, before its window shows (SIGSEGV, on sway in 1 of 24 and 1 of
        64 starts side by side with others, once on GNOME too): then it is started again,
        `restarts` times in a run at most."""
        if self.process.poll() is not None and self.process.returncode < 0:
            if self.restarts == restarts:
                raise AssertionError(f"Firefox ended at its start {restarts + 1} times "
                                     f"(signal {-self.process.returncode})")
            print(f"Firefox ended at its start (signal {-self.process.returncode}); started "
                  "again", file=sys.stderr)
            self.restarts += 1
            self.process = self.start_browser()
        return self.ready.wait(timeout)

    def await_keys(self, master):
        """Returns once the page has a probe line the program typed through the port. Firefox
        drops the keys that reach it in about its first second, also after its page has loaded
        with the field focused (its Wayland messages show the keys come): a reading typed then is
        lost in part or whole (8 runs side by side: 4 of 16 lost the start of their first
        reading; with a second's wait instead, none of 29)."""
        await_probe(self, master)


def await_probe(app, master, timeout=30):
    """Types a probe line through the port until `app` reports it as a line of its own. Each
    attempt's probe is one digit longer, and only the last one written counts: lines arrive in
    order, so once it is there no earlier probe can still come and be taken for a reading."""
    deadline = time.monotonic() + timeout
    probe = ""
    while time.monotonic() < deadline:
        probe += PROBE
        os.write(master, probe.encode("ascii") + b"\r\n")
        try:
            while app.lines.get(timeout=1)[0] != probe:
                pass
            return
        except queue.Empty:
            pass
    raise AssertionError(f"the application did not get a probe line ({PROBE!r}, ...)")


class _Logging:
    """`desktop` whose start sends the output of what it starts to `name`.log."""

    def __init__(self, desktop, name):
        self.desktop = desktop
        self.name = name

    def __getattr__(self, attribute):
        return getattr(self.desktop, attribute)

    def start(self, argv, env=None, **options):
        return self.desktop.start(argv, env=env, **{**self.desktop.log_to(self.name), **options})


APPS = {"gtk4": WaylandEntry, "firefox": WaylandFirefox}


def start_program(desktop, program, sink=2):
    """The program with the key sink route `sink` (2: the virtual keyboard, 3: the portal), its
    port a pseudo-terminal; without a tray its window stays: the entry is given the focus
    afterwards."""
    master, slave = os.openpty()
    tty.setraw(slave, termios.TCSANOW)
    home = os.path.join(desktop.config, "MarloVantrel")
    os.makedirs(os.path.join(home, "ports"))
    os.symlink(os.ttyname(slave), os.path.join(home, "ports", f"com{PORT}"))
    with open(os.path.join(home, "vantrel.ini"), "w") as f:
        f.write(f"[[SET]]\nScaleComPort={PORT - 1}\nRDataMode=0\nTypeAtLineEnd=1\nKeySink={sink}\n")
    dump = os.path.join(desktop.folder, "ui.dump")
    trace = ({"VANTREL_IM_TRACE": os.path.join(desktop.logs, "vantrel-im.trace")}
             if desktop.logs is not None else {})
    desktop.start([program, "--dump-ui", dump],
                  env=dict(desktop.env, QT_QPA_PLATFORM="wayland", **trace),
                  **desktop.log_to("vantrel"))
    wait_for("the program to open its port",
             lambda: os.path.exists(dump) and "portOpen=1" in open(dump).read(), 30)
    return master


def type_readings(master, app, lines):
    """Writes each line into the port and waits for the application's; (sent, got, ms, keys the
    application saw for it) per line."""
    results = []
    for line in lines:
        written = time.monotonic()
        os.write(master, (line + "\r\n").encode("ascii"))
        try:
            got, keys = app.lines.get(timeout=5)
        except queue.Empty:
            got, keys = None, []
        results.append((line, got, (time.monotonic() - written) * 1000, keys))
    return results


def state_after(desktop, before):
    """The input method's state once the program is done with the last reading: the line is read
    back as its Enter arrives, before the program switches the input method back."""
    deadline = time.monotonic() + 3
    while True:
        state = desktop.state()
        if state == before or time.monotonic() > deadline:
            return state
        time.sleep(0.05)


def report(label, before, after, results, began):
    """Prints the lines that were not exact and a summary; the exit status."""
    exact = sum(1 for sent, got, *_ in results if got == sent)
    for sent, got, _, keys in results:
        if got != sent:
            print(f"sent {sent!r} got {got!r}; keys {' '.join(keys)}")
    print(f"{label}: {exact} of {len(results)} exact; state {before!r} before, {after!r} after; "
          f"write to line read back median {statistics.median(r[2] for r in results):.1f} ms; "
          f"{time.monotonic() - began:.1f} s")
    return 0 if exact == len(results) and before == after else 1


def run(program, im, state, repeat=2, app_name="gtk4", logs=None):
    """Types READINGS `repeat` times into `app_name` (APPS); the state before and after and
    (sent, got, ms, keys) per line. `logs`: a folder for the logs of the input method, the
    application and the program."""
    folder = tempfile.mkdtemp(prefix="vantrel-im-sway-")
    desktop = SwayDesktop(folder, im, logs)
    app = None
    try:
        app = APPS[app_name](desktop)
        master = start_program(desktop, os.path.abspath(program))
        # The seat has a keyboard, and so a focus to give, once a virtual keyboard exists.
        wait_for("the application to take the focus", lambda: desktop.command(
            f'[app_id="{app.app_id}"] focus') == 0 and app.wait_ready(0.5), 60)
        app.await_keys(master)
        desktop.set_state(state)
        before = desktop.state()
        results = type_readings(master, app, READINGS * repeat)
        return before, state_after(desktop, before), results
    finally:
        if hasattr(app, "close"):
            app.close()
        desktop.close()
        shutil.rmtree(folder, ignore_errors=True)


def logs_folder(path):
    os.makedirs(path, exist_ok=True)
    return os.path.abspath(path)


def add_app_options(parser):
    parser.add_argument("--app", choices=sorted(APPS), default="gtk4")
    parser.add_argument("--logs", type=logs_folder, help="a folder for the logs of the input method (its key "
                        "trace), the application (its Wayland messages) and the program")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--im", choices=("none", "fcitx5"), default="fcitx5")
    parser.add_argument("--state", choices=sorted(FCITX_STATES), default="english")
    parser.add_argument("--repeat", type=int, default=2, help="times the readings are sent")
    add_app_options(parser)
    args = parser.parse_args()
    began = time.monotonic()
    before, after, results = run(args.program, args.im, args.state, args.repeat, args.app,
                                 args.logs)
    return report(f"{args.im} {args.state} sway {args.app}", before, after, results, began)


if __name__ == "__main__":
    sys.exit(main())
