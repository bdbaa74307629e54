#!/usr/bin/env bash
# The real program side by side with a `while read; xdotool type` loop: latency, idle CPU,
# memory, executable sizes. Builds in build-e (or $SIDE_BY_SIDE_BUILD_DIR).
#   scripts/bench-side-by-side.sh [--quick]   (--quick: 10 lines, 5 s of idle CPU)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SIDE_BY_SIDE_BUILD_DIR:-build-e}"
args=(--lines 50 --seconds 60)
[ "${1:-}" = "--quick" ] && args=(--lines 10 --seconds 5)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target side_by_side >/dev/null
"$build/tests/load/side_by_side" "${args[@]}"
