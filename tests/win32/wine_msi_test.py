#!/usr/bin/env python3
"""The MSI under Wine: msiexec /i /qn puts the program and its Start-menu shortcut in place per
user, the installed program opens COM5 (a pseudo-terminal) and types; a newer MSI replaces it and
keeps the program's "Start with the session" value; msiexec /x removes our files, the shortcut and
that value (not another copy's, nor other programs') and keeps the user's profile. (Wine's msiexec
places the per-machine shortcut differently from Windows; the msiinfo check covers ALLUSERS.)"""
import argparse
import ntpath
import os
import subprocess
import sys
import tempfile
import time

from tests.kit.wine import MAIN_CAPTION, PROFILE, check, report, wait_for
from tests.win32 import wine_end_to_end as e2e

SHORTCUT = ntpath.join("Microsoft", "Windows", "Start Menu", "Programs", "Vantrel.lnk")
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
# The product code of a newer version removing this one, as Windows sets it (any code will do).
UPGRADING = "{0C7D4E2A-5B19-4F83-A6D1-9E2B7C3F4A58}"


class MsiHarness(e2e.Harness):
    def folders(self, *names):
        """Shell folders of the prefix (LOCALAPPDATA, APPDATA, ProgramFiles) as Unix paths. Each
        Wine start costs seconds on a loaded machine: one cmd and one winepath serve them all."""
        command = " & ".join(f"echo %{name}%" for name in names).split()
        windows = self.wine.run("cmd", "/c", *command).stdout.decode().split("\r\n")
        out = self.wine.run("winepath", "-u", *[w.strip() for w in windows[:len(names)]])
        return out.stdout.decode().split("\n")[:len(names)]

    def msiexec(self, *args):
        started = time.monotonic()
        result = self.wine.run("msiexec", *args, "/qn", timeout=180)
        print(f"     msiexec {' '.join(args[:1])} {ntpath.basename(args[1])} "
              f"{' '.join(args[2:])}: exit {result.returncode}, "
              f"{time.monotonic() - started:.1f} s", flush=True)
        return result.returncode

    def uninstall_entries(self):
        """DisplayVersion of each installed product called Vantrel, per user and per machine."""
        versions = []
        for root in ("HKCU", "HKLM"):
            key = root + r"\Software\Microsoft\Windows\CurrentVersion\Uninstall"
            out = self.wine.run("reg", "query", key, "/s").stdout.decode("utf-8", "replace")
            for block in out.split("\r\n\r\n"):
                if "    DisplayName    REG_SZ    Vantrel" in block:
                    for line in block.splitlines():
                        parts = line.split()
                        if parts[:2] == ["DisplayVersion", "REG_SZ"]:
                            versions.append(parts[2])
        return versions

    def run_values(self):
        """The values under the user's Run key: name to data."""
        out = self.wine.run("reg", "query", RUN_KEY).stdout.decode("utf-8", "replace")
        values = {}
        for line in out.splitlines():
            parts = line.strip().split("    ", 2)
            if len(parts) == 3 and parts[1] == "REG_SZ":
                values[parts[0]] = parts[2]
        return values

    def start_with_session(self, name, command):
        """A Run value as the program's "Start with the session" writes it."""
        self.wine.reg_add(RUN_KEY, name, command, "REG_SZ")

    def run_and_type(self, program, what):
        master, slave = self.new_pty()
        process = self.wine.start(program)
        try:
            wait_for("the port to open", lambda: self.button() == "Close", 40)
            self.focus_target()
            expected = (self.typed() or "") + "  +7.25kg\r\n"
            os.write(master, b"  +7.25kg\r\n")
            self.expect_typed(expected, what)
        except AssertionError as error:
            check(False, f"{what}: {error}")
        self.probe("syscommand", MAIN_CAPTION, str(0xF060))
        wait_for("the program to end", lambda: self.window(MAIN_CAPTION) is None, 20)
        process.wait(20)
        os.close(master)
        os.close(slave)

    def forget_on_upgrade_only_on_removal(self, label, msi, extra, own_run):
        """The old version's removal as Windows runs it inside an upgrade keeps the program's Run
        value; then the product is installed again with the value set, for the real removal."""
        self.start_with_session("vantrel", own_run)
        check(self.msiexec("/x", msi, *extra, "UPGRADINGPRODUCTCODE=" + UPGRADING) == 0,
              f"{label}: the removal an upgrade makes succeeds")
        values = self.run_values()
        check(values.get("vantrel") == own_run,
              f"{label}: the removal an upgrade makes keeps the program's Run value: {values}")
        check(self.msiexec("/i", msi, *extra) == 0, f"{label}: the MSI installs again")
        self.start_with_session("vantrel", own_run)

    def installed_program(self, folders):
        """The installed vantrel.exe in the first of `folders` that holds one."""
        for folder in folders:
            program = os.path.join(folder, "Vantrel", "vantrel.exe")
            if os.path.isfile(program):
                return program
        return None

    def cycle(self, label, extra, program_folders, menu_folder, newer_msi=None):
        msi = "Z:" + self.args.msi.replace("/", "\\")
        shortcut = os.path.join(menu_folder, SHORTCUT.replace("\\", "/"))

        check(self.msiexec("/i", msi, *extra) == 0, f"{label}: msiexec /i /qn succeeds")
        program = self.installed_program(program_folders)
        check(program is not None, f"{label}: the program is in {program or program_folders}")
        if program and program_folders[0] not in program:
            # Wine's msiexec does not redirect the program folder for MSIINSTALLPERUSER.
            print(f"     (not in {program_folders[0]}: this Wine ignores MSIINSTALLPERUSER)")
        check(os.path.isfile(shortcut), f"{label}: the Start-menu shortcut is in {shortcut}")
        check(self.uninstall_entries() == [self.args.version],
              f"{label}: one product registered, version {self.args.version}")
        last = msi
        own_run = None
        if newer_msi and program:
            windows_program = self.wine.run("winepath", "-w", program).stdout.decode().strip()
            self.run_and_type(windows_program, f"{label}: the installed program types from COM5")
            # "Start with the session" of another copy of the program is not the installer's.
            other_copy = r'"C:\Tools\Vantrel\vantrel.exe"'
            self.start_with_session("vantrel", other_copy)
            self.start_with_session("OtherProgram", r'"C:\Other\other.exe"')
            self.wine.run(windows_program, "--forget-session-start")
            values = self.run_values()
            check(values.get("vantrel") == other_copy,
                  f"{label}: another copy's Run value stays: {values}")
            own_run = f'"{windows_program}"'
            self.start_with_session("vantrel", own_run)
            last = "Z:" + newer_msi.replace("/", "\\")
            check(self.msiexec("/i", last, *extra) == 0, f"{label}: the newer MSI installs")
            # Each registry read is a Wine start: one read serves the check and its message.
            entries = self.uninstall_entries()
            check(entries == [self.args.newer_version],
                  f"{label}: the newer version replaced the older one: {entries}")
            check(os.path.isfile(program) and os.path.isfile(shortcut),
                  f"{label}: program and shortcut are there after the upgrade")
            if self.run_values().get("vantrel") != own_run:
                # Windows removes the old version of an upgrade with UPGRADINGPRODUCTCODE set,
                # and the value stays; Wine's RemoveExistingProducts does not set it. The removal
                # as Windows makes it is run by hand next.
                print("     (this Wine's upgrade removed the Run value: it does not set "
                      "UPGRADINGPRODUCTCODE)", flush=True)
            self.forget_on_upgrade_only_on_removal(label, last, extra, own_run)

        check(self.msiexec("/x", last, *extra) == 0, f"{label}: msiexec /x succeeds")
        if own_run:
            values = self.run_values()
            check("vantrel" not in values and "OtherProgram" in values,
                  f"{label}: the uninstall removed the program's Run value, no other: {values}")
        check(program is not None and not os.path.exists(os.path.dirname(program)),
              f"{label}: the program folder is gone")
        check(not os.path.exists(shortcut), f"{label}: the shortcut is gone")
        check(self.uninstall_entries() == [], f"{label}: no product is registered any more")
        check(self.wine.reg_query_dword(PROFILE, "ScaleComPort") == 4,
              f"{label}: the user's profile is kept")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--msi", "--make-msi", "--version", "--target", "--probe", "--shots"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.program = None
    major, minor, patch = (args.version.split(".") + ["0", "0"])[:3]
    args.newer_version = f"{major}.{minor}.{int(patch) + 1}"
    start = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="vantrel-msi-") as scratch:
        newer_msi = os.path.join(scratch, f"vantrel-{args.newer_version}.msi")
        subprocess.run(["sh", args.make_msi, newer_msi, args.newer_version], check=True)
        harness = MsiHarness(args)
        try:
            for name, value in (("Language", 1033), ("ScaleComPort", 4), ("ScaleComBaud", 3),
                                ("RDataMode", 0)):
                harness.wine.reg_add(PROFILE, name, value)
            harness.out_path = os.path.join(harness.wine.prefix, "typed.txt")
            harness.wine.start(args.target, "Z:" + harness.out_path.replace("/", "\\"))
            wait_for("the typing target", lambda: harness.typed() == "", 30)
            local, roaming, program_files = harness.folders("LOCALAPPDATA", "APPDATA",
                                                            "ProgramFiles")
            harness.cycle("per user", [], [local + "/Programs", program_files], roaming, newer_msi)
        finally:
            harness.wine.close()
    return report("MSI run", start)


if __name__ == "__main__":
    sys.exit(main())
