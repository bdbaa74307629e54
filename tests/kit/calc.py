"""LibreOffice Calc as the window a test types into: soffice on a given X display with a fresh user
profile, a new spreadsheet, its cells read back through UNO. Needs Debian's libreoffice-calc and
python3-uno, whose module only the system interpreter finds: run scripts that import this with
/usr/bin/python3."""
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

from tests.kit.script import wait_for

try:
    import uno
    from com.sun.star.connection import NoConnectException
except ImportError as error:  # pragma: no cover - a clear word instead of a bare traceback
    raise ImportError("the UNO bridge is missing: install python3-uno and run this with "
                      "/usr/bin/python3") from error

SOFFICE = "soffice"
TOOLKITS = ("gen", "gtk3")  # LibreOffice's own X11 toolkit, and GTK 3 (libreoffice-gtk3)

# Only what a test needs differs from a fresh profile: the locale that reads the typed numbers
# (unless it is the environment's), and no dialog on the first start that could take the focus
# from the sheet.
PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
           xmlns:xs="http://www.w3.org/2001/XMLSchema"
           xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
{locale_item}<item oor:path="/org.openoffice.Office.Common/Misc">
  <prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop>
</item>
<item oor:path="/org.openoffice.Office.Common/Misc">
  <prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop>
</item>
</oor:items>
"""

LOCALE_ITEM = """<item oor:path="/org.openoffice.Setup/L10N">
  <prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>{locale}</value></prop>
</item>
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Calc:
    """One soffice process with one spreadsheet on the X display of `env` (DISPLAY)."""

    def __init__(self, env=None):
        self.env = dict(env if env is not None else os.environ)
        self.process = None
        self.profile = None
        self.document = None
        self.desktop = None
        self.context = None
        self.toolkit = None
        self.start_seconds = None

    def start(self, locale="en-US", toolkit="gen", timeout=120, session_bus=False):
        """Starts soffice with a new spreadsheet, its numbers read in `locale` (a BCP 47 tag such
        as en-US or de-DE; None: the one LANG/LC_ALL of the environment name), drawn by `toolkit`
        (one of TOOLKITS). `session_bus`: soffice keeps the session bus of its environment, as
        an input method's toolkit module needs (a bus of the test's own). Returns once the sheet
        is there and answers through UNO; the seconds that took are kept in start_seconds."""
        if toolkit not in TOOLKITS:
            raise ValueError(f"unknown LibreOffice toolkit {toolkit!r}, not one of {TOOLKITS}")
        self.toolkit = toolkit
        self.profile = tempfile.mkdtemp(prefix="vantrel-calc-")
        os.makedirs(os.path.join(self.profile, "user"))
        with open(os.path.join(self.profile, "user", "registrymodifications.xcu"), "w") as xcu:
            item = LOCALE_ITEM.format(locale=locale) if locale is not None else ""
            xcu.write(PROFILE.format(locale_item=item))
        port = free_port()
        env = dict(self.env, SAL_USE_VCLPLUGIN=toolkit)
        # A session bus of the caller's would let a second test's soffice hand its document to
        # the first one's; each instance has its own profile and keeps to itself.
        if not session_bus:
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        began = time.monotonic()
        self.process = subprocess.Popen(
            [SOFFICE, f"--accept=socket,host=127.0.0.1,port={port};urp;",
             f"-env:UserInstallation=file://{self.profile}", "--norestore", "--nologo",
             "--calc"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.context = context = wait_for(f"LibreOffice to answer through UNO on port {port}",
                                           lambda: self._connect(port), timeout, 0.1)
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        self.document = wait_for("the new spreadsheet", self._spreadsheet, timeout)
        self.start_seconds = time.monotonic() - began
        return self

    def _connect(self, port):
        if self.process.poll() is not None:
            raise RuntimeError(f"soffice ended with status {self.process.returncode} "
                               "before it answered")
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        try:
            return resolver.resolve(
                f"uno:socket,host=127.0.0.1,port={port};urp;StarOffice.ComponentContext")
        except NoConnectException:
            return None

    def _spreadsheet(self):
        document = self.desktop.getCurrentComponent()
        if document is not None and document.supportsService(
                "com.sun.star.sheet.SpreadsheetDocument"):
            return document
        return None

    def cell(self, name):
        return self.document.Sheets.getByIndex(0).getCellRangeByName(name)

    def focus_cell(self, name="A1"):
        """Makes `name` of the first sheet the cell that typed keys go to: the cell selected, the
        window in front with the X input focus (nothing else on a test's display manages it)."""
        frame = self.document.getCurrentController().getFrame()
        # Going to the cell, not selecting it: Enter would stay inside a selected range.
        target = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
        target.Name, target.Value = "ToPoint", name
        dispatcher = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.DispatchHelper", self.context)
        dispatcher.executeDispatch(frame, ".uno:GoToCell", "", 0, (target,))
        window = frame.getContainerWindow()
        window.setVisible(True)
        window.setFocus()
        wait_for("the spreadsheet window to take the input focus", self._has_input_focus, 20)

    def _has_input_focus(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "LibreOffice Calc"],
                               env=self.env, capture_output=True, text=True, timeout=20)
        windows = found.stdout.split()
        if not windows:
            return False
        focus = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True,
                               text=True, timeout=20).stdout.strip()
        if focus in windows:
            return True
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], env=self.env,
                       capture_output=True, timeout=20)
        return False

    def read_cell(self, name):
        """(type, value, string) of a cell of the first sheet: type is "EMPTY", "VALUE", "TEXT" or
        "FORMULA"; value the number Calc holds (0.0 for text); string what the cell shows."""
        cell = self.cell(name)
        return cell.getType().value, cell.getValue(), cell.getString()

    def wait_for_cell(self, name, timeout=15):
        """The cell once it holds something; EMPTY's triple after `timeout` seconds."""
        try:
            wait_for(f"cell {name}", lambda: self.read_cell(name)[0] != "EMPTY", timeout)
        except AssertionError:
            pass
        return self.read_cell(name)

    @staticmethod
    def _terminate(document, desktop):
        try:
            document.setModified(False)
            desktop.terminate()
        except Exception:  # the bridge goes down with the process; nothing left to close
            pass

    def stop(self):
        """Ends soffice without asking to save, and removes its profile."""
        if self.document is not None:
            # A Calc busy with a cell still being edited (an input method's pending letters) may
            # not answer at all: the process is killed after the wait below.
            threading.Thread(target=self._terminate, args=(self.document, self.desktop),
                             daemon=True).start()
            self.document = None
        if self.process is not None:
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()
            self.process = None
        if self.profile is not None:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None
