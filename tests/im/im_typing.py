"""The Linux program types scale readings into real applications (a GTK 4 entry, a page in
Firefox ESR, a column of LibreOffice Calc drawn by its own X11 toolkit or by GTK 3) while an input
method (IBus or Fcitx 5) runs in English or in Chinese: every reading must arrive exactly as the
scale sent it, read back by the application, and the input method must be in the same state
afterwards as before.

    python3 -m tests.im.im_typing --program build/platform/linux/qt/vantrel \
        --im ibus --state chinese --app gtk4 [--repeat N]

Calc's cells are read over UNO, which only /usr/bin/python3 loads.
"""
import argparse
import contextlib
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

from tests.im.im_apps import FirefoxPage, Gtk4Entry, Qt5Entry, calc_with
from tests.im.im_desktop import KINDS, STATES, ImDesktop, focus
from tests.kit.script import wait_for
from tests.kit.xdisplay import VirtualDisplay

PORT = 4
NORMAL_MODE = 0
# What the scale prints; Normal Mode types each line as it came, its CR LF as one Enter.
READINGS = ["ST,GS,+00011.00,kg", "N     +   1005.50 g", "S S     1005.50 g",
            "ST,GS,    12.5,kg"]
APPS = {"gtk4": Gtk4Entry, "firefox": FirefoxPage, "qt5": Qt5Entry, "calc-gen": calc_with("gen"),
        "calc-gtk3": calc_with("gtk3")}
HERE = os.path.dirname(os.path.abspath(__file__))


def ui_dump(path):
    """The program's state as its --dump-ui file has it (first value of each key)."""
    values = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as dump:
            for line in dump:
                key, _, value = line.rstrip("\n").partition("=")
                values.setdefault(key, value)
    return values


class Scale:
    """A pseudo-terminal the program opens as port PORT through its per-user ports folder (the
    UNO-free twin of the Calc test's)."""

    def __init__(self, config_home):
        self.master, slave = os.openpty()
        tty.setraw(slave, termios.TCSANOW)
        ports = os.path.join(config_home, "MarloVantrel", "ports")
        os.makedirs(ports, exist_ok=True)
        os.symlink(os.ttyname(slave), os.path.join(ports, f"com{PORT}"))
        self.slave = slave

    def write(self, text):
        os.write(self.master, text.encode("ascii"))


def start_program(desktop, program, settings="", at_line_end=True):
    """The program on `desktop` with its profile in the desktop's folder, its port open, gone
    to the tray; returns the scale's pseudo-terminal, the program's process as its `program`.
    `at_line_end` False: a line is typed after the scale's silence, as the program's default."""
    ini = os.path.join(desktop.config, "MarloVantrel")
    os.makedirs(ini, exist_ok=True)
    with open(os.path.join(ini, "vantrel.ini"), "w") as profile:
        # Each line typed at its end, not after 100 ms of silence: the time per line is the
        # typing's.
        profile.write(f"[[SET]]\nScaleComPort={PORT - 1}\nRDataMode={NORMAL_MODE}\n"
                      f"TypeAtLineEnd={int(at_line_end)}\n{settings}")
    scale = Scale(desktop.config)
    dump = os.path.join(desktop.folder, "ui.dump")
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb", LANG="C")
    env.pop("LC_ALL", None)
    with open(os.path.join(desktop.folder, "vantrel.err"), "w") as errors:
        scale.program = desktop.display.start([program, "--dump-ui", dump], env=env,
                                              stderr=errors)
    wait_for("the program to open its port and go to the tray",
             lambda: (lambda ui: ui.get("portOpen") == "1" and ui.get("inTray") == "1")(
                 ui_dump(dump)), 30)
    return scale


def type_readings(scale, app, readings, wait=5.0, end="\r\n", stalled=None):
    """Writes each reading followed by `end` and takes the line the application got for it; a reading
    whose Enter never arrives gets None. Returns [(sent, got, keys, ms)], ms from the write to
    the application's report of the line. `stalled`: (process, seconds), the process stopped from
    before each write until that long after it."""
    results = []
    for line in readings:
        written = time.monotonic()
        if stalled:
            with stopped(*stalled):
                scale.write(line + end)
        else:
            scale.write(line + end)
        try:
            got, keys = app.lines.get(timeout=wait)
        except queue.Empty:
            got, keys = None, []
        results.append((line, got, keys, (time.monotonic() - written) * 1000))
    return results


@contextlib.contextmanager
def stopped(process, seconds):
    """`process` stopped (as by a machine too busy to run it) until `seconds` after the block."""
    os.kill(process.pid, signal.SIGSTOP)
    try:
        yield
        time.sleep(seconds)
    finally:
        os.kill(process.pid, signal.SIGCONT)


def state_after(desktop, before, timeout=5.0):
    """The input method's state once the typist has switched it back: the application reports
    a line at its Enter, a moment before the switch back that follows the Enter's batch."""
    end = time.monotonic() + timeout
    while True:
        state = desktop.state_name()
        if state == before or time.monotonic() > end:
            return state
        time.sleep(0.02)


@contextlib.contextmanager
def focused_app(kind, app_name, keep=False):
    """A display of its own with `kind` running and the application `app_name` focused on it;
    yields (desktop, app). `keep`: the desktop's folder (logs, profile) stays."""
    display = VirtualDisplay()
    folder = tempfile.mkdtemp(prefix=f"vantrel-im-{kind}-")
    app = None
    try:
        display.start_tray_host()
        desktop = ImDesktop(display, kind, folder)
        app = APPS[app_name](desktop)
        focus(display, app.title, 60)
        yield desktop, app
    finally:
        if app is not None and hasattr(app, "close"):
            app.close()
        display.close()
        if not keep:
            shutil.rmtree(folder, ignore_errors=True)
        else:
            print(f"the desktop's folder (logs, profile): {folder}")


def crowd(display, process, count=4):
    """Puts `process` on one processor with `count` programs that only spin, as on a loaded machine:
    it runs in turns, so it acts on the input method's answers late and by bursts. The spinners end
    with the display."""
    cpus = sorted(os.sched_getaffinity(0))
    cpu = cpus[os.getpid() % len(cpus)]
    os.sched_setaffinity(process.pid, {cpu})
    for _ in range(count):
        display.start(["taskset", "-c", str(cpu), sys.executable, "-c", "while True: pass"])


def run(program, kind, state, app_name, repeat, keep=False, settings="", key_after=False,
        crowded=False, stall=0.0):
    """One desktop, one application: returns (sent, exact, state_before, state_after, results).
    `key_after`: the readings come without a line end and the Enter is the key the program
    presses after a reading, on its own once the scale has gone silent. `crowded`: the application
    shares its processor with programs that spin. `stall`: seconds the input method does not run
    from each reading's arrival on."""
    with focused_app(kind, app_name, keep) as (desktop, app):
        if crowded:
            crowd(desktop.display, app.process)
        if key_after:
            settings += "AfterReading=1\n"
        scale = start_program(desktop, os.path.abspath(program), settings,
                              at_line_end=not key_after)
        focus(desktop.display, app.title)
        desktop.set_state(state)
        before = desktop.state_name()
        results = type_readings(scale, app, READINGS * repeat, end="" if key_after else "\r\n",
                                stalled=(desktop.daemon, stall) if stall else None)
        after = state_after(desktop, before)
        exact = sum(1 for sent, got, *_ in results if got == sent)
        return len(results), exact, before, after, results


def restore_left_over(program, kind, app_name):
    """A run killed during a reading left the input method in direct input and its record of the
    state it switched from: the next start puts that state back and removes the record. Returns
    (state before the start, after it, whether the record is gone)."""
    with focused_app(kind, app_name) as (desktop, app):
        desktop.set_state("chinese")
        switched_from = desktop.state_name()
        desktop.set_state("english")
        record = os.path.join(desktop.folder, "vantrel-input-method")
        with open(record, "w") as f:
            f.write(f"{kind}\n{switched_from}\n")
        before = desktop.state_name()
        start_program(desktop, os.path.abspath(program))
        focus(desktop.display, app.title)
        wait_for("the state from before the kill",
                 lambda: desktop.state_name() == switched_from, 20)
        return before, desktop.state_name(), not os.path.exists(record)


def left_over_elsewhere(program):
    """Fcitx 5 keeps a state per window. A run killed during a reading in window A left A in
    direct input and a record naming A; the next start finds window B focused, which the user
    has in direct input on purpose: B stays so, and A gets Chinese back once it has the focus
    and a reading comes. Returns (B's state before the start, after it, the record left while
    A waits, A's state after its reading, the record gone, the reading's result)."""
    with focused_app("fcitx5", "gtk4") as (desktop, first):
        desktop.set_state("english")
        record = os.path.join(desktop.folder, "vantrel-input-method")
        window = desktop.display.xdotool("getwindowfocus").stdout.strip()
        with open(record, "w") as f:
            f.write(f"fcitx5\n2\n1\nx11:{window}\n")
        second = Gtk4Entry(desktop, "Window B")
        focus(desktop.display, second.title, 60)
        desktop.set_state("english")
        before = desktop.state_name()
        scale = start_program(desktop, os.path.abspath(program))
        focus(desktop.display, second.title)
        second_after = desktop.state_name()
        waiting = os.path.exists(record)
        focus(desktop.display, first.title)
        results = type_readings(scale, first, READINGS[:1])
        return (before, second_after, waiting, state_after(desktop, "2"),
                not os.path.exists(record), results)


def terminate_mid_reading(program, kind, app_name):
    """The program is ended (SIGTERM) while it types a long reading with the input method switched
    to direct input: it puts the state back before it ends. Returns (state before the reading,
    after the end, whether the record is gone, the program's exit status)."""
    with focused_app(kind, app_name) as (desktop, app):
        scale = start_program(desktop, os.path.abspath(program))
        focus(desktop.display, app.title)
        desktop.set_state("chinese")
        before = desktop.state_name()
        record = os.path.join(desktop.folder, "vantrel-input-method")
        scale.write("ST,GS," + "+00011.00,kg " * 80 + "\r\n")
        # The record exists from the switch to the way back: the reading is being typed.
        wait_for("the switch to direct input", lambda: os.path.exists(record), 20, 0.005)
        scale.program.terminate()
        status = scale.program.wait(20)
        return before, desktop.state_name(), not os.path.exists(record), status


def start_monitor(desktop, monitor):
    """vantrel-monitor --type on `desktop`, reading the scale's pseudo-terminal as port PORT;
    returns the scale once the monitor reads it."""
    scale = Scale(desktop.config)
    scale.program = desktop.display.start(
        [monitor, "--port", str(PORT), "--type", "--sink", "x11"], env=desktop.env,
        stderr=subprocess.PIPE, text=True)
    for line in scale.program.stderr:
        if "Ctrl+C ends" in line:
            return scale
    raise AssertionError("vantrel-monitor ended before it read the port")


def monitor_typing(monitor, kind):
    """vantrel-monitor --type with `kind` in Chinese: the same readings arrive exactly, the input
    method switched to direct input for them as by the program. Returns (state before, after,
    results)."""
    with focused_app(kind, "gtk4") as (desktop, app):
        scale = start_monitor(desktop, os.path.abspath(monitor))
        focus(desktop.display, app.title)
        desktop.set_state("chinese")
        before = desktop.state_name()
        results = type_readings(scale, app, READINGS)
        return before, state_after(desktop, before), results


def watch_engine(desktop, seen, stop):
    """Adds each IBus engine the focused window has to `seen` until `stop` is set."""
    while not stop.is_set():
        seen.add(desktop.state_name())


def layout_engine(program, layout):
    """A user of the X layout `layout` with IBus in pinyin: for a reading the program switches to
    the plain engine of that layout (the US one would type other characters for the keys computed
    for it), and back to pinyin after. Returns (the layout's engines, the engines seen while the
    readings were typed, state before, after, results)."""
    with focused_app("ibus", "gtk4") as (desktop, app):
        scale = start_program(desktop, os.path.abspath(program))
        focus(desktop.display, app.title)
        desktop.set_state("chinese")
        # Set after the engine: `ibus engine` sets a layout of its own.
        subprocess.run(["setxkbmap", layout], env=desktop.display.env, check=True, timeout=20)
        before = desktop.state_name()
        seen, stop = set(), threading.Event()
        watcher = threading.Thread(target=watch_engine, args=(desktop, seen, stop))
        watcher.start()
        # One long line, so that the watcher sees the engine of the reading.
        readings = READINGS[:2] + ["ST,GS," + "+00011.00,kg," * 30 + "a;z:q!w,m"]
        try:
            results = type_readings(scale, app, readings)
        finally:
            stop.set()
            watcher.join()
        engines = [name for name in desktop.ibus_engines() if name.startswith(f"xkb:{layout}::")]
        return engines, seen - {before}, before, state_after(desktop, before), results


def refused_switch(program, app_name):
    """A converting input method that answers but does not switch to direct input (a stand-in
    for Fcitx 5 that stays in Chinese): the window tells the user once, the readings are still
    typed, and the focus stays in the application; ended with the box still open, the program
    ends cleanly. Returns (notices shown, the box's text, the focus was the application's after
    each reading, results, the program's exit status)."""
    with focused_app("none", app_name) as (desktop, app):
        fake = desktop.display.start([sys.executable, os.path.join(HERE, "refusing_fcitx5.py")],
                                     env=desktop.env, stdout=subprocess.PIPE, text=True)
        if fake.stdout.readline().strip() != "ready":
            raise AssertionError("the stand-in for Fcitx 5 did not take its bus name")
        scale = start_program(desktop, os.path.abspath(program))
        target = focus(desktop.display, app.title)
        dump = os.path.join(desktop.folder, "ui.dump")
        results, focus_kept = [], []
        for line in READINGS[:2]:
            results += type_readings(scale, app, [line])
            wait_for("the notice in the window",
                     lambda: ui_dump(dump).get("imNoticesShown") == "1", 20)
            focus_kept.append(desktop.display.xdotool("getwindowfocus").stdout.strip() == target)
        ui = ui_dump(dump)
        scale.program.terminate()
        status = scale.program.wait(20)
        return int(ui["imNoticesShown"]), ui.get("imNotice", ""), focus_kept, results, status


def unanswered_notice(program, seconds):
    """Fcitx 5 in Chinese stopped for `seconds`, longer than the program waits for its state, as
    the first reading comes: the window tells the user once (that reading went into pinyin, and its
    Enter only committed it); the next reading, with Fcitx 5 running again, arrives exactly at the
    end of that line. Returns (notices shown, the results of the second reading)."""
    with focused_app("fcitx5", "gtk4") as (desktop, app):
        scale = start_program(desktop, os.path.abspath(program))
        focus(desktop.display, app.title)
        desktop.set_state("chinese")
        dump = os.path.join(desktop.folder, "ui.dump")
        type_readings(scale, app, READINGS[:1], stalled=(desktop.daemon, seconds))
        wait_for("the notice in the window", lambda: ui_dump(dump).get("imNoticesShown") == "1",
                 20)
        results = type_readings(scale, app, READINGS[1:2], wait=10)
        return int(ui_dump(dump)["imNoticesShown"]), results


def count_exact(results):
    """The count of readings that arrived as sent; prints each that did not."""
    for line, got, *_ in results:
        if got != line:
            print(f"sent {line!r} got {got!r}")
    return sum(1 for sent, got, *_ in results if got == sent)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--im", choices=KINDS, default="ibus")
    parser.add_argument("--state", choices=STATES, default="english")
    parser.add_argument("--app", choices=sorted(APPS), default="gtk4")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--verbose", action="store_true", help="every reading, not only the wrong")
    parser.add_argument("--keep", action="store_true", help="keep the desktop's folder and logs")
    parser.add_argument("--settings", default="", help="more profile lines, ';' between them")
    parser.add_argument("--left-over", action="store_true",
                        help="check the restore at a start after a run killed during a reading")
    parser.add_argument("--terminate-mid-reading", action="store_true",
                        help="check the state after the program is ended during a reading")
    parser.add_argument("--key-after-reading", action="store_true",
                        help="readings without a line end, the Enter pressed after each")
    parser.add_argument("--monitor", help="type with this vantrel-monitor --type, in Chinese")
    parser.add_argument("--layout", help="check IBus's direct input for this X layout (fr, de)")
    parser.add_argument("--left-over-elsewhere", action="store_true",
                        help="check that a left-over Fcitx 5 state waits for its own window")
    parser.add_argument("--refused-switch", action="store_true",
                        help="check the notice when the input method stays converting")
    parser.add_argument("--crowded", action="store_true",
                        help="the application shares its processor with programs that spin")
    parser.add_argument("--stalled-im", type=float, default=0.0, metavar="SECONDS",
                        help="the input method stopped that long from each reading's arrival on")
    parser.add_argument("--unanswered-notice", action="store_true",
                        help="check the notice when Fcitx 5 does not say its state in time")
    args = parser.parse_args()
    began = time.monotonic()
    if args.unanswered_notice:
        shown, results = unanswered_notice(args.program, 5.0)
        exact = sum(1 for sent, got, *_ in results if got is not None and got.endswith(sent))
        print(f"fcitx5 chinese gtk4, stopped 5 s as a reading comes: notice shown {shown} "
              f"time(s); the next reading {exact} of {len(results)} exact; "
              f"{time.monotonic() - began:.1f} s")
        return 0 if shown == 1 and exact == len(results) else 1
    if args.refused_switch:
        shown, text, focus_kept, results, status = refused_switch(args.program, args.app)
        exact = sum(1 for sent, got, *_ in results if got == sent)
        print(f"refused switch, {args.app}: notice shown {shown} time(s): {text!r}; focus kept "
              f"{focus_kept}; {exact} of {len(results)} exact; exit status {status}; "
              f"{time.monotonic() - began:.1f} s")
        return 0 if (shown == 1 and text and all(focus_kept) and exact == len(results)
                     and status == 0) else 1
    if args.monitor:
        before, after, results = monitor_typing(args.monitor, args.im)
        exact = count_exact(results)
        print(f"vantrel-monitor --type, {args.im} chinese: {exact} of {len(results)} exact; IM "
              f"state {before!r} before, {after!r} after; write to line read back median "
              f"{statistics.median(r[3] for r in results):.1f} ms; "
              f"{time.monotonic() - began:.1f} s")
        return 0 if exact == len(results) and before == after else 1
    if args.layout:
        engines, seen, before, after, results = layout_engine(args.program, args.layout)
        exact = count_exact(results)
        print(f"ibus, layout {args.layout}: the layout's engines {engines}; engines seen during "
              f"the readings {sorted(seen)}; {exact} of {len(results)} exact; engine {before!r} "
              f"before, {after!r} after; write to line read back "
              f"{', '.join(f'{r[3]:.1f}' for r in results)} ms; {time.monotonic() - began:.1f} s")
        return 0 if (len(engines) == 1 and seen == set(engines) and exact == len(results)
                     and before == after) else 1
    if args.left_over_elsewhere:
        before, second_after, waiting, first_after, removed, results = left_over_elsewhere(
            args.program)
        exact = count_exact(results)
        print(f"fcitx5, left-over of window A with B focused at the start: B {before!r} before, "
              f"{second_after!r} after; record {'kept' if waiting else 'gone'} while A waits; A "
              f"{first_after!r} after its reading ({exact} of {len(results)} exact), record "
              f"{'removed' if removed else 'left'}; {time.monotonic() - began:.1f} s")
        return 0 if (before == second_after == "1" and waiting and first_after == "2" and removed
                     and exact == len(results)) else 1
    if args.terminate_mid_reading:
        before, after, removed, status = terminate_mid_reading(args.program, args.im, args.app)
        print(f"{args.im} {args.app}: state {before!r} before the reading, {after!r} after the "
              f"end (status {status}); record {'removed' if removed else 'left'}; "
              f"{time.monotonic() - began:.1f} s")
        return 0 if removed and before == after and status == 0 else 1
    if args.left_over:
        before, after, removed = restore_left_over(args.program, args.im, args.app)
        print(f"{args.im} {args.app}: state {before!r} before the start, {after!r} after; record "
              f"{'removed' if removed else 'left'}; {time.monotonic() - began:.1f} s")
        return 0 if removed else 1
    sent, exact, before, after, results = run(args.program, args.im, args.state, args.app,
                                                 args.repeat, keep=args.keep,
                                                 settings="".join(f"{item}\n" for item in
                                                                  args.settings.split(";") if item),
                                                 key_after=args.key_after_reading, crowded=args.crowded,
                                                 stall=args.stalled_im)
    for line, got, keys, _ in results:
        if got != line or args.verbose:
            print(f"sent {line!r} got {got!r} keys {' '.join(keys)}")
    print(f"{args.im} {args.state} {args.app}: {exact} of {sent} exact; IM state {before!r} "
          f"before, {after!r} after; write to line read back median "
          f"{statistics.median(r[3] for r in results):.1f} ms; {time.monotonic() - began:.1f} s")
    return 0 if exact == sent and before == after else 1


if __name__ == "__main__":
    sys.exit(main())
