"""The Linux program types scale readings through the desktop portal into a native Wayland
application (a GTK 4 entry, or a page in Firefox ESR), on KDE Plasma (a headless kwin_wayland,
Fcitx 5 as its input method), on GNOME (a headless mutter, IBus serving the entry) or on GNOME
Shell (headless, handing the application's keys to the IBus it started), in English or in
Chinese: every reading must arrive exactly, read back by the application, and the input method
must be left as it was.

    python3 -m tests.im.im_on_portal --program build/platform/linux/qt/vantrel --desktop kde \
        --im fcitx5 --state chinese [--app gtk4|firefox] [--logs FOLDER]
    python3 -m tests.im.im_on_portal --program build/platform/linux/qt/vantrel --desktop gnome \
        --im ibus --state chinese --gnome-user build/tests/wayland/vantrel-test-gnome-user
    python3 -m tests.im.im_on_portal --program build/platform/linux/qt/vantrel \
        --desktop gnome-shell --im ibus --state chinese \
        --gnome-user build/tests/wayland/vantrel-test-gnome-user
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from tests.im.im_desktop import FCITX_PROFILE, IBUS_ENGINES
from tests.im.im_on_sway import (APPS, READINGS, SwayDesktop, WaylandEntry, add_app_options,
                                 report, start_program, state_after, type_readings)
from tests.kit.script import wait_for

PORTAL_SINK = 3


class PortalDesktop(SwayDesktop):
    """What the desktops share: the session's folders in `folder` and its own session bus."""

    def __init__(self, folder, im, logs=None):
        self.folder = folder
        self.im = im
        self.logs = logs
        self.processes = []
        self.run = os.path.join(folder, "run")
        os.mkdir(self.run, 0o700)
        self.config = os.path.join(folder, "config")
        os.makedirs(self.config)

    def start_session_bus(self, config=None):
        """The session bus, the system's standard one or by the file `config`."""
        kind = f"--config-file={config}" if config else "--session"
        bus = self.start(["dbus-daemon", kind, "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()


class KdeDesktop(PortalDesktop):
    """A headless kwin_wayland, its session bus and, asked for, Fcitx 5 started by KWin as the
    compositor's input method (as Plasma starts it), all in `folder`."""

    SOCKET = "wayland-kde"

    def __init__(self, folder, im, logs=None):
        super().__init__(folder, im, logs)
        os.makedirs(os.path.join(self.config, "fcitx5"))
        with open(os.path.join(self.config, "fcitx5", "profile"), "w") as f:
            f.write(FCITX_PROFILE)
        with open(os.path.join(self.config, "kxkbrc"), "w") as f:
            f.write("[Layout]\nLayoutList=us\nUse=true\n")
        # The packaged binary carries a file capability a sandbox may refuse to grant.
        kwin = os.path.join(folder, "kwin_wayland")
        shutil.copy("/usr/bin/kwin_wayland", kwin)
        self.env = {"PATH": "/usr/bin:/bin", "HOME": folder, "XDG_CONFIG_HOME": self.config,
                    "XDG_RUNTIME_DIR": self.run, "XDG_CURRENT_DESKTOP": "KDE",
                    "XDG_SESSION_TYPE": "wayland", "KDE_FULL_SESSION": "true",
                    "WAYLAND_DISPLAY": self.SOCKET, "GSETTINGS_BACKEND": "memory",
                    "NO_AT_BRIDGE": "1", "GTK_A11Y": "none", "GTK_USE_PORTAL": "0",
                    "LANG": "C.UTF-8", "VANTREL_TEST_FOLDER": folder}
        self.start_session_bus()
        subprocess.run(["kbuildsycoca5"], env=self.env, capture_output=True, timeout=60)
        # With a logs folder KWin logs what it reads from each client and sends to it, in the
        # order it does: the portal's keys, Fcitx 5's forwarded ones and the application's.
        self.start([kwin, "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--socket",
                    self.SOCKET, *(["--inputmethod", self.fcitx_command()] if im == "fcitx5"
                                   else [])],
                   env=dict(self.env, WAYLAND_DEBUG="server") if logs is not None else None,
                   **self.log_to("kwin"))
        wait_for("kwin_wayland's socket",
                 lambda: os.path.exists(os.path.join(self.run, self.SOCKET)), 20, 0.05)
        if im == "fcitx5":
            # Asked through fcitx5-remote before KWin's Fcitx 5 has the name, the bus would start
            # a second one of its own.
            wait_for("Fcitx 5 on the session bus", lambda: self.owned("org.fcitx.Fcitx5"), 30)

    def fcitx_command(self):
        """What KWin is to start as its input method: Fcitx 5, or with a logs folder a script
        that starts it with its key trace into fcitx5.log."""
        if self.logs is None:
            return "/usr/bin/fcitx5"
        script = os.path.join(self.folder, "fcitx5-traced")
        with open(script, "w") as f:
            f.write(f"#!/bin/sh\nexec /usr/bin/fcitx5 {' '.join(self.fcitx_trace())} \"$@\" "
                    f">{os.path.join(self.logs, 'fcitx5.log')} 2>&1\n")
        os.chmod(script, 0o755)
        return script

    def owned(self, name):
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
            env=self.env, capture_output=True, text=True, timeout=20)
        return "boolean true" in reply.stdout


class GnomeDesktop(PortalDesktop):
    """A headless mutter, its session bus and, asked for, ibus-daemon, all in `folder`. mutter
    alone is no GNOME Shell, which would hand the keys of its Wayland clients to IBus: the entry
    is an IBus client of its own (GTK_IM_MODULE=ibus), as X11 applications are. `user` is the
    program that plays the user at the keyboard (vantrel-test-gnome-user)."""

    SOCKET = "wayland-gnome"

    def __init__(self, folder, im, user, logs=None):
        super().__init__(folder, im, logs)
        self.user = user
        self.env = dict(self.gnome_env(), GSETTINGS_BACKEND="memory")
        self.start_session_bus()
        # Without WAYLAND_DISPLAY mutter makes its own display instead of nesting in one.
        self.start(["env", "-u", "WAYLAND_DISPLAY", "mutter", "--headless", "--wayland",
                    "--no-x11", "--virtual-monitor", "1024x768", "--wayland-display",
                    self.SOCKET])
        wait_for("mutter's socket",
                 lambda: os.path.exists(os.path.join(self.run, self.SOCKET)), 20, 0.05)
        if im == "ibus":
            self.start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable"])
            # Nothing names the bus to the program but the file named after the Wayland socket.
            folder = os.path.join(self.config, "ibus", "bus")
            wait_for("IBus's address file",
                     lambda: os.path.isdir(folder) and os.listdir(folder), 30)
            self.env["GTK_IM_MODULE"] = "ibus"

    def gnome_env(self):
        """The environment of a GNOME session in the folder, its settings aside."""
        return {"PATH": "/usr/bin:/bin", "HOME": self.folder, "XDG_CONFIG_HOME": self.config,
                "XDG_RUNTIME_DIR": self.run, "XDG_CURRENT_DESKTOP": "GNOME",
                "XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": self.SOCKET,
                "XDG_DATA_HOME": os.path.join(self.folder, "data"),
                "XDG_CACHE_HOME": os.path.join(self.folder, "cache"), "NO_AT_BRIDGE": "1",
                "GTK_A11Y": "none", "GIO_USE_VFS": "local", "LANG": "C.UTF-8",
                "VANTREL_TEST_FOLDER": self.folder}

    def ibus(self, args):
        return subprocess.run(["ibus", *args], env=self.env, capture_output=True, text=True,
                              timeout=20)

    def state(self):
        return self.ibus(["engine"]).stdout.strip() if self.im == "ibus" else ""

    def set_state(self, state):
        if self.im != "ibus":
            return
        engine = IBUS_ENGINES[state]
        wait_for(f"IBus engine {engine}",
                 lambda: self.ibus(["engine", engine]) and self.state() == engine, 20)

    def allow_when_asked(self):
        """Answers the desktop's question whether the program may type as a user would, once
        the portal has been asked to start the session (its dialog is then on its way)."""
        monitor = self.start(["dbus-monitor", "--session",
                              "interface='org.freedesktop.impl.portal.RemoteDesktop',"
                              "member='Start'"], stdout=subprocess.PIPE, text=True)

        def answer():
            for line in monitor.stdout:
                if "member=Start" in line:
                    time.sleep(1)
                    subprocess.run([self.user, "Tab", "space", "Alt+s"], env=self.env,
                                   capture_output=True, timeout=30)
                    return

        threading.Thread(target=answer, daemon=True).start()


# GNOME Shell does not start without a system bus (it asks it for the login manager, which may
# be missing); on this one of the test's own no system service runs.
SYSTEM_BUS_CONFIG = """<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
  </policy>
</busconfig>
"""

# The session bus starts only the services the test needs: the full set's calendar, online
# accounts, volume monitors and the like start with GNOME Shell, and fill a small machine.
SESSION_BUS_CONFIG = """<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
SESSION_SERVICES = ("ca.desrt.dconf", "org.freedesktop.portal.Desktop",
                    "org.freedesktop.impl.portal.desktop.gnome",
                    "org.freedesktop.impl.portal.desktop.gtk",
                    "org.freedesktop.impl.portal.PermissionStore",
                    "org.freedesktop.portal.Documents", "org.gnome.Shell.Notifications")

# The input sources a user of each case has, the first one active as GNOME Shell starts.
GNOME_SHELL_SOURCES = {
    ("none", "english"): "[('xkb', 'us')]",
    ("ibus", "english"): "[('xkb', 'us'), ('ibus', 'libpinyin')]",
    ("ibus", "chinese"): "[('ibus', 'libpinyin'), ('xkb', 'us')]",
}


class GnomeShellDesktop(GnomeDesktop):
    """A headless GNOME Shell, as a user has it: it starts ibus-daemon itself and hands the keys
    of its Wayland clients to IBus (the entry is a plain Wayland client); the input sources
    come from the settings, the first active. Its own session bus and a private system bus,
    on which no system service runs, all in `folder`."""

    SOCKET = "wayland-gnome-shell"

    def __init__(self, folder, im, user, state="english", sources=None, logs=None):
        PortalDesktop.__init__(self, folder, im, logs)
        self.user = user
        self.env = self.gnome_env()
        self.start_system_bus()
        self.start_session_bus(self.session_bus_config())
        self.gsettings("org.gnome.desktop.input-sources", "sources",
                       sources or GNOME_SHELL_SOURCES[(im, state)])
        # The welcome tour would take the focus from the entry.
        self.gsettings("org.gnome.shell", "welcome-dialog-last-shown-version", "'999'")
        self.log = open(os.path.join(folder, "gnome-shell.log"), "w")
        try:
            self.start_shell(im)
        except BaseException:
            self.close()
            raise

    def start_shell(self, im):
        """GNOME Shell, up and out of its overview. On a machine loaded by other work it once
        logged nothing for more than 30 s, IBus not started yet."""
        # It starts ibus-daemon whatever the sources: a desktop without IBus is one where it
        # finds none to start.
        path = [] if im == "ibus" else ["PATH=/usr/sbin:/sbin"]
        self.start(["env", "-u", "WAYLAND_DISPLAY", *path, "/usr/bin/gnome-shell", "--headless",
                    "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
                    "--wayland-display", self.SOCKET], stdout=self.log, stderr=subprocess.STDOUT)
        wait_for("GNOME Shell's socket",
                 lambda: os.path.exists(os.path.join(self.run, self.SOCKET)), 60, 0.05)
        if im == "ibus":
            folder = os.path.join(self.config, "ibus", "bus")
            wait_for("IBus's address file",
                     lambda: os.path.isdir(folder) and os.listdir(folder), 60)
        # It opens the overview as its start ends (it then logs that it started), and there the
        # keys would go to the search field.
        wait_for("GNOME Shell to start", lambda: "GNOME Shell started" in self.shell_log(), 60)
        wait_for("GNOME Shell to leave the overview", self.leave_overview, 20)

    def close(self):
        super().close()
        self.log.close()

    def shell_log(self):
        with open(self.log.name, errors="replace") as f:
            return f.read()

    def leave_overview(self):
        shell = ["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                 "/org/gnome/Shell", "--method"]
        properties = ("org.freedesktop.DBus.Properties", "org.gnome.Shell", "OverviewActive")
        subprocess.run([*shell, properties[0] + ".Set", *properties[1:], "<false>"],
                       env=self.env, capture_output=True, timeout=20)
        reply = subprocess.run([*shell, properties[0] + ".Get", *properties[1:]], env=self.env,
                               capture_output=True, text=True, timeout=20)
        return reply.stdout.strip() == "(<false>,)"

    def session_bus_config(self):
        services = os.path.join(self.folder, "services")
        os.mkdir(services)
        for name in SESSION_SERVICES:
            os.symlink(f"/usr/share/dbus-1/services/{name}.service",
                       os.path.join(services, f"{name}.service"))
        config = os.path.join(self.folder, "session-bus.conf")
        with open(config, "w") as f:
            f.write(SESSION_BUS_CONFIG.format(folder=self.run, services=services))
        return config

    def start_system_bus(self):
        socket = os.path.join(self.run, "system_bus")
        config = os.path.join(self.folder, "system-bus.conf")
        with open(config, "w") as f:
            f.write(SYSTEM_BUS_CONFIG.format(socket=socket))
        self.start(["dbus-daemon", f"--config-file={config}", "--nofork"])
        wait_for("the system bus", lambda: os.path.exists(socket), 10, 0.05)
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={socket}"

    def gsettings(self, schema, key, value):
        subprocess.run(["gsettings", "set", schema, key, value], env=self.env, check=True,
                       capture_output=True, timeout=20)

    def set_state(self, state):
        if self.im != "ibus":
            return
        engine = IBUS_ENGINES[state]
        wait_for(f"IBus engine {engine}", lambda: self.state() == engine, 20)


DESKTOPS = {"kde": KdeDesktop, "gnome": GnomeDesktop, "gnome-shell": GnomeShellDesktop}


def start_desktop(desktop_name, folder, im, state, user, logs=None, sources=None):
    if desktop_name == "kde":
        return KdeDesktop(folder, im, logs)
    if desktop_name == "gnome-shell":
        desktop = GnomeShellDesktop(folder, im, user, state, sources, logs)
    else:
        desktop = GnomeDesktop(folder, im, user, logs)
    desktop.allow_when_asked()
    return desktop


def starve(desktop, name, spinners=2):
    """The desktop's process `name` at the lowest priority, on one processor with `spinners`
    programs that only spin: it runs seldom and in bursts, as on a machine that is busy with
    something else. The spinners end with the desktop."""
    cpus = sorted(os.sched_getaffinity(0))
    cpu = cpus[os.getpid() % len(cpus)]
    for pid in desktop_processes(desktop, name):
        os.sched_setaffinity(pid, {cpu})
        os.setpriority(os.PRIO_PROCESS, pid, 19)
    for _ in range(spinners):
        desktop.start(["taskset", "-c", str(cpu), sys.executable, "-c", "while True: pass"])


def desktop_processes(desktop, name):
    """The processes of this desktop (its folder in their environment) whose command is `name`."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = f.read()
            with open(f"/proc/{entry}/comm") as f:
                command = f.read().strip()
        except OSError:
            continue
        if command == name[:15] and desktop.folder.encode() in environment:
            found.append(int(entry))
    return found


def type_into_plain_entry(desktop, master):
    """Types readings into a GTK 4 entry that takes its keys without an input method (GTK's own
    simple one, as an application without input method support): none of its keys reaches
    IBus, and a window typed into afterwards that hands its keys to IBus must still be gated."""
    entry = WaylandEntry(desktop, env={"GTK_IM_MODULE": "gtk-im-context-simple"})
    wait_for("the plain entry to take the focus", lambda: entry.wait_ready(0.5), 60)
    entry.await_keys(master)
    results = type_readings(master, entry, READINGS[:2])
    if any(got != sent for sent, got, *_ in results):
        raise AssertionError(f"the plain entry got {results}")


def run(program, desktop_name, im, state, repeat=2, user=None, app_name="gtk4", logs=None,
        starved=None, sources=None, plain_first=False):
    """Types READINGS `repeat` times into `app_name` (APPS); the state before and after and
    (sent, got, ms, keys) per line. `logs`: a folder for the logs (im_on_sway.run). `starved`:
    the desktop's process that is given the processor seldom once the program types. `sources`:
    GNOME Shell's input sources. `plain_first`: readings go into an application without input
    method support first."""
    folder = tempfile.mkdtemp(prefix=f"vantrel-im-{desktop_name}-")
    try:
        desktop = start_desktop(desktop_name, folder, im, state, user, logs, sources)
    except BaseException:
        shutil.rmtree(folder, ignore_errors=True)
        raise
    app = None
    try:
        master = start_program(desktop, os.path.abspath(program), PORTAL_SINK)
        if starved:
            starve(desktop, starved)
        if plain_first:
            type_into_plain_entry(desktop, master)
        # Started after the program's window, the application has the focus.
        app = APPS[app_name](desktop)
        wait_for("the application to take the focus", lambda: app.wait_ready(0.5), 60)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), default="kde")
    parser.add_argument("--im", choices=("none", "fcitx5", "ibus"), default="fcitx5")
    parser.add_argument("--state", choices=("english", "chinese"), default="english")
    parser.add_argument("--repeat", type=int, default=2, help="times the readings are sent")
    parser.add_argument("--gnome-user",
                        help="vantrel-test-gnome-user, for --desktop gnome and gnome-shell")
    parser.add_argument("--sources", help="GNOME Shell's input sources, in gsettings' form "
                        "(else a plain US layout and pinyin, the one of --state first)")
    parser.add_argument("--plain-entry-first", action="store_true",
                        help="type into an entry without input method support first")
    parser.add_argument("--starved", metavar="PROCESS",
                        help="this process of the desktop (xdg-desktop-portal-kde) runs seldom")
    add_app_options(parser)
    args = parser.parse_args()
    began = time.monotonic()
    before, after, results = run(args.program, args.desktop, args.im, args.state, args.repeat,
                                 args.gnome_user, args.app, args.logs, args.starved,
                                 args.sources, args.plain_entry_first)
    return report(f"{args.im} {args.state} {args.desktop} {args.app}", before, after, results,
                  began)


if __name__ == "__main__":
    sys.exit(main())
