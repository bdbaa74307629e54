"""Line-end latency through sway's virtual keyboard with and without Fcitx 5: the time from a
scale line written into the pseudo-terminal to the application's report of the line it got (GTK 4
entry: its activate signal; Firefox: the page's request at the Enter keydown), with no input
method and with Fcitx 5 in English and in Chinese; and how many lines arrived exactly. One case
after the other, so that the figures do not disturb each other.

    /usr/bin/python3 -m bench.im_sway_latency --program build/platform/linux/qt/vantrel \\
        [--repeat N] [--app gtk4|firefox]
"""
import argparse
import sys

from bench.im_line_latency import figures, median_of
from tests.im.im_on_sway import APPS, READINGS, run

CASES = [("none", "english"), ("fcitx5", "english"), ("fcitx5", "chinese")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--repeat", type=int, default=10, help="times the readings are sent")
    parser.add_argument("--app", action="append", choices=sorted(APPS))
    args = parser.parse_args()
    print(f"Line-end latency through sway's virtual keyboard, {len(READINGS)} readings sent "
          f"{args.repeat} times each per case: {', '.join(repr(r) for r in READINGS)}")
    for app in args.app or ["gtk4", "firefox"]:
        plain = None
        for kind, state in CASES:
            before, after, results = run(args.program, kind, state, args.repeat, app)
            exact = sum(1 for sent, got, *_ in results if got == sent)
            ms = [r[2] for r in results if r[1] is not None]
            plain = median_of(ms) if plain is None else plain
            print(f"  sway   {app:8} " + figures(kind, state, exact, len(results), ms, plain,
                                                 before, after), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
