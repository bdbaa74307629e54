"""The Linux program types the readings of several scale families into LibreOffice Calc with the
template {value}{enter} and the desktop's decimal mark: every cell must be a number equal to the
reading, in an English desktop on a US layout and in a German one (decimal comma) on a German
layout. Calc and the program take their locale from LANG/LC_ALL, as on a user's desktop.

    /usr/bin/python3 -m tests.calc.calc_readings --program build/platform/linux/qt/vantrel \
        --toolkit gen [--case en-us] [--decimal-mark 1] [--locales DIR]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from tests.calc.calc_typing import type_readings, verdict
from tests.kit.calc import TOOLKITS

# What each family's scale prints, and the number its cell must hold: a trailing zero decimal,
# a negative and readings above 1000 among them.
READINGS = [
    ("ST,+00012.34  g\r\n", 12.34),  # A&D
    ("S S     -0.042 kg\r\n", -0.042),  # MT-SICS
    ("+    12.30 g  \r\n", 12.3),  # Sartorius SBI, 16 characters
    ("    1234.56 g   \r\n", 1234.56),  # Ohaus
    ("N     +   1005.50 g\r\n", 1005.5),  # Sartorius SBI with its net identifier
    ("ST,GS    85.5g  \r\n", 85.5),  # T-Scale: no comma before the value, the unit glued
    ("+  1234.5 G S\r\n", 1234.5),  # Kern, 15 characters: the status letter after the unit
    ("S-  186.65g \r", -186.65),  # Shimadzu: the status letter in front of the sign
    ("\x02   12.50G\x03", 12.5),  # Rinstrum: STX to ETX, no line end
    ("\r+001234.  lb G  \x03", 1234),  # Cardinal: a CR in front, ETX at the end
]

# (desktop locale, keyboard layout): the desktop's decimal mark is a point in the first, a comma
# in the second.
CASES = {
    "en-us": ("en_US.UTF-8", "us"),
    "de-de": ("de_DE.UTF-8", "de"),
}


def installed_locales():
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True, timeout=30).stdout
    return {name.lower().replace("-", "") for name in listed.split()}


def locale_path(names, cache):
    """A LOCPATH holding `names` when the system lacks one of them (None when it has them all):
    compiled by localedef into `cache` once, reused by the runs after."""
    have = installed_locales()
    if all(name.lower().replace("-", "") in have for name in names):
        return None
    for name in names:
        target = os.path.join(cache, name)
        if os.path.isdir(target):
            continue
        source, _, charmap = name.partition(".")
        os.makedirs(cache, exist_ok=True)
        building = tempfile.mkdtemp(prefix=f".{name}-", dir=cache)
        # localedef warns (status 1) on some Debian sources yet writes a usable locale.
        result = subprocess.run(["localedef", "-i", source, "-f", charmap, building],
                                capture_output=True, text=True, timeout=120)
        if not os.path.isfile(os.path.join(building, "LC_NUMERIC")):
            raise RuntimeError(f"localedef {name}: {result.stderr.strip()} (is the locales "
                               "package installed?)")
        try:
            os.rename(building, target)  # a run beside this one may have made it first
        except OSError:
            shutil.rmtree(building, ignore_errors=True)
    return cache


def locale_environment(name, locpath):
    env = {"LANG": name, "LC_ALL": name, "LANGUAGE": ""}
    if locpath:
        env["LOCPATH"] = locpath
    return env


def run_case(program, toolkit, case, decimal_mark, locpath):
    name, layout = CASES[case]
    settings = f"TypeWhat=1\nReadingTemplate={{value}}{{enter}}\nDecimalMark={decimal_mark}\n"
    type_readings(program, toolkit, READINGS, layout, None, settings,
                  locale_environment(name, locpath), f"{case} ({name})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the Linux program (build/.../vantrel)")
    parser.add_argument("--toolkit", choices=TOOLKITS, default="gen")
    parser.add_argument("--case", choices=sorted(CASES), action="append",
                        help="desktop locale and layout (default: all)")
    parser.add_argument("--decimal-mark", type=int, default=0, choices=(0, 1, 2),
                        help="the program's DecimalMark: 0 the desktop's, 1 point, 2 comma")
    parser.add_argument("--locales", default=os.path.join(tempfile.gettempdir(), "vantrel-locales"),
                        help="where locales the system lacks are compiled to")
    args = parser.parse_args()
    began = time.monotonic()
    cases = args.case or list(CASES)
    locpath = locale_path([CASES[case][0] for case in cases], args.locales)
    print(f"locales ready in {time.monotonic() - began:.1f} s"
          + (f" (LOCPATH {locpath})" if locpath else ""), flush=True)
    for case in cases:
        run_case(os.path.abspath(args.program), args.toolkit, case, args.decimal_mark, locpath)
    return verdict(began)


if __name__ == "__main__":
    sys.exit(main())
