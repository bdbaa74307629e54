"""A session bus and an input method (IBus or Fcitx 5) on a test's own X display, in English
(direct input) or Chinese (pinyin), for applications started on it; the IM's log goes to a file."""
import os
import subprocess
import time

from tests.kit.script import wait_for

KINDS = ("none", "ibus", "fcitx5")
STATES = ("english", "chinese")

FCITX_PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""

IBUS_ENGINES = {"english": "xkb:us::eng", "chinese": "libpinyin"}


class ImDesktop:
    """`kind` in KINDS runs in `folder` (its HOME and config) on `display`. `env` is the
    environment for applications and for the program: the display, the session bus and the
    toolkit modules of the IM."""

    def __init__(self, display, kind, folder):
        self.display = display
        self.kind = kind
        self.folder = folder
        self.config = os.path.join(folder, "config")
        os.makedirs(self.config, exist_ok=True)
        self.log_path = os.path.join(folder, f"{kind}.log")
        self.env = dict(display.env, HOME=folder, XDG_CONFIG_HOME=self.config,
                        XDG_RUNTIME_DIR=folder, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        for name in ("XMODIFIERS", "GTK_IM_MODULE", "QT_IM_MODULE", "IBUS_ADDRESS"):
            self.env.pop(name, None)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        if kind == "ibus":
            self._start_ibus()
        elif kind == "fcitx5":
            self._start_fcitx5()

    def start(self, argv, env=None, **options):
        """A process on the display that ends with it."""
        return self.display.start(argv, env=env or self.env, **options)

    def _start_session_bus(self):
        bus = self.display.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                 env=self.env, stdout=subprocess.PIPE, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start (is the dbus package installed?)")
        return address

    def _start_ibus(self):
        self.env.update(XMODIFIERS="@im=ibus", GTK_IM_MODULE="ibus", QT_IM_MODULE="ibus")
        with open(self.log_path, "w") as log:
            self.daemon = self.display.start(["ibus-daemon", "--xim", "--verbose", "--panel=disable",
                                "--emoji-extension=disable"], env=self.env, stdout=log,
                               stderr=subprocess.STDOUT)
        # Before an engine is set `ibus engine` fails with "No engine is set", but it answers.
        wait_for("IBus to answer", lambda: (lambda r: r.returncode == 0 or "No engine" in r.stdout
                 + r.stderr)(self._run(["ibus", "engine"])), 30)

    def _start_fcitx5(self):
        self.env.update(XMODIFIERS="@im=fcitx", GTK_IM_MODULE="fcitx", QT_IM_MODULE="fcitx")
        profile = os.path.join(self.config, "fcitx5")
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, "profile"), "w") as f:
            f.write(FCITX_PROFILE)
        with open(self.log_path, "w") as log:
            self.daemon = self.display.start(["fcitx5", "--verbose=*=5", "--disable=notificationitem"],
                               env=self.env, stdout=log, stderr=subprocess.STDOUT)
        wait_for("Fcitx 5 to answer",
                 lambda: self._run(["fcitx5-remote", "-n"]).returncode == 0, 30)

    def _run(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)

    def set_state(self, state):
        """Puts the focused window's input context into `state` (STATES) and waits until the IM
        says it is there. Fcitx 5 serves a new window only a moment after it appears."""
        if self.kind == "ibus":
            engine = IBUS_ENGINES[state]
            # `ibus engine NAME` fails when it cannot run setxkbmap for the engine's layout,
            # after it has set the engine: the engine read back is what counts.
            wait_for(f"IBus engine {engine}", lambda: self._run(["ibus", "engine", engine])
                     and self.state_name() == engine, 30)
        elif self.kind == "fcitx5":
            flag, wanted = ("-o", "2") if state == "chinese" else ("-c", "1")
            wait_for(f"Fcitx 5 state {wanted}", lambda: self._run(["fcitx5-remote", flag])
                     and self.state_name() == wanted, 30)

    def state_name(self):
        """What the IM reports for the focused window: IBus's engine, Fcitx 5's state 0/1/2."""
        if self.kind == "ibus":
            return self._run(["ibus", "engine"]).stdout.strip()
        if self.kind == "fcitx5":
            return self._run(["fcitx5-remote"]).stdout.strip()
        return ""

    def ibus_engines(self):
        """The names of the engines IBus has ("xkb:fr::fra", "libpinyin", ...)."""
        return self._run(["ibus", "list-engine", "--name-only"]).stdout.split()

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()


def focus(display, name, timeout=30):
    """Waits for a window named `name` and gives it the X input focus; returns its id."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = display.xdotool("search", "--onlyvisible", "--name", name)
        ids = found.stdout.split()
        if ids:
            display.xdotool("windowfocus", "--sync", ids[-1])
            return ids[-1]
        time.sleep(0.2)
    raise AssertionError(f"no window named {name!r} appeared")
