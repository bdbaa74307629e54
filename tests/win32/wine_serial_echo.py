#!/usr/bin/env python3
"""Runs a Windows test program (--test) under Wine with COM4 on a pseudo-terminal that sends back
every byte the program writes; VANTREL_ECHO_PORT tells the program the port. A Wine prefix of
its own and no display: the program's reads meet Wine's serial driver and nothing else."""
import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import tty

from tests.kit.wine import WINE, WINESERVER

PORT = 4


def echo(master, stop):
    """Sends back what arrives until `stop` is readable."""
    while True:
        ready, _, _ = select.select([master, stop], [], [])
        if stop in ready:
            return
        os.write(master, os.read(master, 4096))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--test", required=True)
    args, test_args = parser.parse_known_args()
    prefix = tempfile.mkdtemp(prefix="vantrel-wine-echo-")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               VANTREL_ECHO_PORT=str(PORT))
    env.pop("DISPLAY", None)
    master, terminal = os.openpty()
    # The terminal side stays open here: the master never reads as hung up between openings.
    tty.setraw(terminal)
    stop_read, stop_write = os.pipe()
    echoer = threading.Thread(target=echo, args=(master, stop_read))
    echoer.start()
    try:
        subprocess.run([WINE, "wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        subprocess.run([WINESERVER, "-w"], env=env, timeout=180)
        dosdevices = os.path.join(prefix, "dosdevices")
        for link in os.listdir(dosdevices):
            if link.startswith("com"):
                os.unlink(os.path.join(dosdevices, link))
        os.symlink(os.ttyname(terminal), os.path.join(dosdevices, f"com{PORT}"))
        return subprocess.run([WINE, args.test, *test_args], env=env, timeout=240).returncode
    finally:
        os.write(stop_write, b"x")
        echoer.join()
        subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        for fd in (master, terminal, stop_read, stop_write):
            os.close(fd)
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
