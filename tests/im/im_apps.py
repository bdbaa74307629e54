"""Applications that read back what is typed into them, one line per Enter: a GTK 4 entry, a
Qt 5 line edit, a page in Firefox ESR served from the loopback interface, and a column of
LibreOffice Calc. Each gives the lines it got, in order.
A desktop is anything with `start(argv, env=..., **popen_options)`, `env` and `folder`: an X
display's (im_desktop.ImDesktop) or a Wayland compositor's (im_on_sway, im_on_portal)."""
import http.server
import json
import os
import queue
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Gtk4Entry:
    SCRIPT = "gtk4_entry.py"

    def __init__(self, desktop, title="GTK 4 entry"):
        self.title = title
        self.lines = queue.Queue()
        self.process = desktop.start(
            [sys.executable, os.path.join(HERE, self.SCRIPT), title], env=desktop.env,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.keys = []
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_keys, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put((line.rstrip("\n"), list(self.keys)))
            self.keys.clear()

    def _read_keys(self):
        for line in self.process.stderr:
            if line.startswith("key "):
                self.keys.append(line[4:].strip())


class Qt5Entry(Gtk4Entry):
    """tests/im/qt5_entry.py: a Qt 5 line edit, its keys handed to the input method by Qt's own
    input context plugin (QT_IM_MODULE)."""

    SCRIPT = "qt5_entry.py"

    def __init__(self, desktop, title="Qt 5 entry"):
        super().__init__(desktop, title)


class _PageHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(os.path.join(HERE, "keylog.html"), "rb") as page:
            body = page.read()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        data = json.loads(self.rfile.read(int(self.headers["Content-Length"])))
        if self.path == "/line":
            self.server.lines.put((data["text"], data["keys"]))
        elif self.path == "/ready":
            self.server.ready.set()
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


class FirefoxPage:
    """`ready` is set once the page has loaded with its field focused; `env`: what Firefox gets
    beyond the desktop's environment."""

    title = "key log"

    def __init__(self, desktop, env=None):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _PageHandler)
        self.server.lines = queue.Queue()
        self.server.ready = threading.Event()
        self.lines = self.server.lines
        self.ready = self.server.ready
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        profile = os.path.join(desktop.folder, "firefox-profile")
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            # No first-run pages, updates or remote settings: the page alone, at once.
            for pref, value in [("browser.shell.checkDefaultBrowser", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("app.update.enabled", "false"),
                                ("browser.aboutwelcome.enabled", "false"),
                                ("browser.sessionstore.resume_from_crash", "false")]:
                prefs.write(f'user_pref("{pref}", {value});\n')
        url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.start_browser = lambda: desktop.start(
            ["firefox-esr", "--no-remote", "--profile", profile, url],
            env=dict(desktop.env, MOZ_CRASHREPORTER_DISABLE="1", **(env or {})))
        self.process = self.start_browser()

    def close(self):
        self.server.shutdown()


class CalcColumn:
    """A new spreadsheet in LibreOffice Calc drawn by `toolkit` (tests.kit.calc.TOOLKITS), A1
    focused: each line typed with its Enter fills a cell and moves down, and the text the cell
    shows is the line. Needs /usr/bin/python3 (UNO)."""
    title = "LibreOffice Calc"
    # Calc's model has a cell's text only once its Enter has ended the editing, so asking the
    # next cell this often times the line's end to a few milliseconds.
    POLL_SECONDS = 0.002

    def __init__(self, desktop, toolkit):
        from tests.kit.calc import Calc
        self.lines = queue.Queue()
        self.calc = Calc(desktop.env).start(toolkit=toolkit, session_bus=True)
        self.process = self.calc.process
        self.calc.focus_cell("A1")
        self.stopping = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        row = 1
        while not self.stopping.is_set():
            kind, _, shown = self.calc.read_cell(f"A{row}")
            if kind != "EMPTY":
                self.lines.put((shown, []))
                row += 1
            else:
                time.sleep(self.POLL_SECONDS)

    def close(self):
        self.stopping.set()
        self.reader.join(5)
        self.calc.stop()


def calc_with(toolkit):
    """The application maker of Calc drawn by `toolkit`."""
    return lambda desktop: CalcColumn(desktop, toolkit)
