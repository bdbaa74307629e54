"""Line-end latency through an input method: the time from a scale line's last byte written into
the pseudo-terminal to the application's report of the line it got (GTK 4 entry: its activate
signal; Firefox: the page's request at the Enter keydown; Calc: the cell read back over UNO,
polled every 2 ms), with no input method, with IBus and
with Fcitx 5, in English and in Chinese; and how many of the lines arrived exactly. One case
after the other, so that the figures do not disturb each other.

    /usr/bin/python3 -m bench.im_line_latency --program build/platform/linux/qt/vantrel \
        [--repeat N] [--app gtk4|firefox|qt5|calc-gen|calc-gtk3]
"""
import argparse
import statistics
import sys

from tests.im.im_typing import APPS, READINGS, run

CASES = [("none", "english"), ("ibus", "english"), ("ibus", "chinese"), ("fcitx5", "english"),
         ("fcitx5", "chinese")]


def quantile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def median_of(ms):
    return statistics.median(ms) if ms else float("nan")


def figures(kind, state, exact, sent, ms, plain, before, after):
    """One case's line of figures; `plain` is the median without an input method."""
    median = median_of(ms)
    extra = f"   +{median - plain:6.1f} ms against none" if kind != "none" else ""
    return (f"{kind:7} {state:8} {exact:4} of {sent:<4} exact   median {median:7.1f} ms   "
            f"90th percentile {quantile(ms, 0.9) if ms else 0:7.1f} ms{extra}   "
            f"state {before!r} -> {after!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--repeat", type=int, default=10, help="times the readings are sent")
    parser.add_argument("--app", action="append", choices=sorted(APPS))
    args = parser.parse_args()
    print(f"Line-end latency through an input method, {len(READINGS)} readings sent "
          f"{args.repeat} times each per case: {', '.join(repr(r) for r in READINGS)}")
    for app in args.app or ["gtk4", "firefox", "qt5"]:
        plain = None
        for kind, state in CASES:
            sent, exact, before, after, results = run(args.program, kind, state, app, args.repeat)
            ms = [r[3] for r in results if r[1] is not None]
            plain = median_of(ms) if kind == "none" else plain
            print(f"  {app:8} " + figures(kind, state, exact, sent, ms, plain, before, after),
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
