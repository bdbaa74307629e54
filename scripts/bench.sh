#!/usr/bin/env bash
# Builds the benchmarks (Release, in ./build-bench) and runs every one; each prints its figures.
# Usage: scripts/bench.sh [--quick]   (--quick: 10 lines of latency, 5 s of idle CPU)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD_DIR:-build-bench}"
lines=50
seconds=60
if [ "${1:-}" = "--quick" ]; then
  lines=10
  seconds=5
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target translator_throughput typing_latency idle_port_cpu \
  network_latency hid_settle_latency received_lines_cost >/dev/null
echo "== translator throughput"
"$build"/bench/translator_throughput
echo "== received lines and the own format"
"$build"/bench/received_lines_cost
for layout in us fr; do
  echo "== typing latency, $layout layout"
  "$build"/bench/typing_latency --lines "$lines" --layout "$layout"
done
echo "== idle port CPU"
"$build"/bench/idle_port_cpu --seconds "$seconds"
echo "== a scale on the network"
"$build"/bench/network_latency --lines "$lines"
# Through an input method: needs the desktop program and scripts/packages/im.txt.
if command -v ibus-daemon >/dev/null && command -v fcitx5 >/dev/null && command -v firefox-esr >/dev/null; then
  cmake --build "$build" -j2 --target vantrel >/dev/null
  echo "== line-end latency through an input method"
  /usr/bin/python3 -m bench.im_line_latency --program "$build"/platform/linux/qt/vantrel \
    --repeat "$((lines / 5))"
  # LibreOffice Calc with both of its toolkits (scripts/packages/calc.txt).
  if command -v soffice >/dev/null; then
    /usr/bin/python3 -m bench.im_line_latency --program "$build"/platform/linux/qt/vantrel \
      --repeat "$((lines / 5))" --app calc-gen --app calc-gtk3
  fi
fi
# Through the portal with an input method: KDE (Fcitx 5) and GNOME (IBus; mutter, and GNOME Shell
# where installed), headless.
if command -v kwin_wayland >/dev/null && command -v mutter >/dev/null &&
   command -v ibus-daemon >/dev/null && command -v fcitx5 >/dev/null; then
  cmake --build "$build" -j2 --target vantrel vantrel-test-gnome-user >/dev/null
  echo "== line-end latency through the portal and an input method"
  /usr/bin/python3 -m bench.im_portal_latency --program "$build"/platform/linux/qt/vantrel \
    --gnome-user "$build"/tests/wayland/vantrel-test-gnome-user --repeat "$((lines / 5))"
fi
# Through sway's virtual keyboard with Fcitx 5 as the compositor's input method, headless.
if command -v sway >/dev/null && command -v fcitx5 >/dev/null; then
  cmake --build "$build" -j2 --target vantrel >/dev/null
  echo "== line-end latency through sway's virtual keyboard and an input method"
  /usr/bin/python3 -m bench.im_sway_latency --program "$build"/platform/linux/qt/vantrel \
    --repeat "$((lines / 5))"
fi
echo "== HID scale, settled parcel to its typed line"
"$build"/bench/hid_settle_latency --parcels "$((lines / 5))"
