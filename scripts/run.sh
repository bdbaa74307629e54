#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it. Without a display ($DISPLAY unset) it
# runs a demo instead: a virtual display with a tray host, a simulated A&D scale as COM1 that
# prints only when asked, a small text window with the focus, and the program asking the scale
# every 700 ms and typing its stable readings (the moving ones it leaves out) into the window.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${VANTREL_BUILD_DIR:-build}"

bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target vantrel vantrel-scale-sim vantrel-text-window
program="$build/platform/linux/qt/vantrel"

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

echo "No display: running the demo on a virtual one."
demo="$(mktemp -d /tmp/vantrel-demo-XXXXXX)"
pids=()
finish() {
  # Newest first: the program before the port it reads, the display last.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$demo"
}
trap finish EXIT

Xvfb -displayfd 1 -screen 0 1024x600x24 -nolisten tcp >"$demo/display" 2>"$demo/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$demo/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$demo/display")"
export XDG_CONFIG_HOME="$demo/config" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$demo"
mkdir -p "$XDG_CONFIG_HOME/MarloVantrel"

trayer --edge top --align right --widthtype request --height 32 --SetDockType false \
  --transparent false >/dev/null 2>&1 &
pids+=($!)
"$build/tools/scale-sim/vantrel-scale-sim" --port 1 --format and --on-request >"$demo/scale" &
pids+=($!)
for _ in $(seq 50); do grep -q COM1 "$demo/scale" 2>/dev/null && break; sleep 0.1; done
echo "Scale simulator: $(head -n1 "$demo/scale")"

"$build/tools/text-window/vantrel-text-window" --title "Demo text window" >"$demo/typed" 2>/dev/null &
pids+=($!)
sleep 0.5
printf '[[SET]]\nScaleComPort=0\nScaleComBaud=3\nRDataMode=0\nAskScale=1\nAskIntervalMs=700\nAskRequestPreset=0\nStableOnly=1\n' \
  >"$XDG_CONFIG_HOME/MarloVantrel/vantrel.ini"
"$program" >"$demo/vantrel.log" 2>&1 &
pids+=($!)
sleep "${VANTREL_DEMO_SECONDS:-6}"

shot="${VANTREL_DEMO_SCREENSHOT:-/tmp/vantrel-demo.png}"
import -window root "$shot" 2>/dev/null && echo "Screenshot: $shot"
echo "The program asked the scale $(grep -c request "$demo/scale") times (A&D \"Q\"); half of"
echo "the answers were still moving (\"US,\") and were left out."
echo "The text window received:"
echo "----"
cat "$demo/typed"
echo "----"
