"""Line-end latency through the desktop portal with and without an input method: the time from a
scale line written into the pseudo-terminal to the application's report of the line it got (GTK 4
entry or Firefox, as in im_line_latency), on KDE Plasma (headless kwin_wayland; none, Fcitx 5 in
English and in Chinese), on GNOME (headless mutter; none, IBus in English and in Chinese) and on
GNOME Shell (headless; none, IBus in English and in Chinese, started and served by GNOME Shell);
and how many lines arrived exactly. One case after the other, so that the figures do not disturb
each other.

    /usr/bin/python3 -m bench.im_portal_latency --program build/platform/linux/qt/vantrel \\
        --gnome-user build/tests/wayland/vantrel-test-gnome-user [--repeat N] \\
        [--app gtk4|firefox] [--desktop kde|gnome|gnome-shell]
"""
import argparse
import shutil
import sys

from bench.im_line_latency import figures, median_of
from tests.im.im_on_portal import DESKTOPS, run
from tests.im.im_on_sway import APPS, READINGS

CASES = [("kde", "none", "english"), ("kde", "fcitx5", "english"), ("kde", "fcitx5", "chinese"),
         ("gnome", "none", "english"), ("gnome", "ibus", "english"),
         ("gnome", "ibus", "chinese"), ("gnome-shell", "none", "english"),
         ("gnome-shell", "ibus", "english"), ("gnome-shell", "ibus", "chinese")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--gnome-user", help="vantrel-test-gnome-user, for the GNOME cases")
    parser.add_argument("--repeat", type=int, default=10, help="times the readings are sent")
    parser.add_argument("--app", action="append", choices=sorted(APPS))
    parser.add_argument("--desktop", action="append", choices=sorted(DESKTOPS))
    args = parser.parse_args()
    desktops = args.desktop or sorted(DESKTOPS)
    if any(d.startswith("gnome") for d in desktops) and not args.gnome_user:
        parser.error("the GNOME cases need --gnome-user")
    print(f"Line-end latency through the portal, {len(READINGS)} readings sent {args.repeat} "
          f"times each per case: {', '.join(repr(r) for r in READINGS)}")
    for app in args.app or ["gtk4", "firefox"]:
        plain = {}
        for desktop, kind, state in (case for case in CASES if case[0] in desktops):
            if desktop == "gnome-shell" and not shutil.which("gnome-shell"):
                continue
            before, after, results = run(args.program, desktop, kind, state, args.repeat,
                                         args.gnome_user, app)
            exact = sum(1 for sent, got, *_ in results if got == sent)
            ms = [r[2] for r in results if r[1] is not None]
            plain.setdefault(desktop, median_of(ms))
            print(f"  {desktop:11} {app:8} " + figures(kind, state, exact, len(results), ms,
                                                       plain[desktop], before, after), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
