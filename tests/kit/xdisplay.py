"""A virtual X display of a test's own (Xvfb on a display number it picks itself), optionally with
a tray host, for scripts that run the programs under test as children."""
import os
import subprocess

from tests.kit.script import end_processes


class VirtualDisplay:
    """Xvfb with -noreset: a layout set with setxkbmap stays when the last client leaves. `env`
    is this process's environment with DISPLAY pointing at it."""

    def __init__(self, screen="1280x1024x24"):
        self.processes = []
        # Xvfb picks a free display itself and writes its number to the pipe: numbers chosen by
        # looking at /tmp would collide with other sessions starting at the same moment.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                                      "-noreset", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     pass_fds=(write_end,))
        self.processes.append(self.xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start (is the xvfb package installed?)")
        self.number = int(number)
        self.name = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.name)

    def start_tray_host(self, *placement):
        """trayer at the top right, so that a program that goes to the tray has somewhere to go."""
        placement = placement or ("--widthtype", "request", "--height", "32", "--SetDockType",
                                  "false", "--transparent", "false")
        self.start(["trayer", "--edge", "top", "--align", "right", *placement])

    def start(self, argv, **options):
        """Starts a program on the display; it is ended with the display."""
        options.setdefault("env", self.env)
        options.setdefault("stdout", subprocess.DEVNULL)
        options.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, **options)
        self.processes.append(process)
        return process

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=20)

    def close(self):
        end_processes(self.processes)
        self.processes = []
