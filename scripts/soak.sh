#!/usr/bin/env bash
# The full soak: a scale at 115200 baud streaming into the real program, on Linux for 60 s and,
# when the Windows build is there (scripts/test.d/win32.sh makes it), under Wine for 10 s.
#   scripts/soak.sh [linux-seconds] [wine-seconds]
# Builds in build-e (or $SOAK_BUILD_DIR); the Windows program is taken from build-win64.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
wine_seconds="${2:-10}"
build="${SOAK_BUILD_DIR:-build-e}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target load_tests >/dev/null
VANTREL_SOAK_SECONDS="$seconds" "$build/tests/load/load_tests" --gtest_filter='Soak.*'

program=build-win64/platform/win32/app/vantrel.exe
probe=build-win64/tests/win32/window_probe.exe
if [ ! -x "$program" ] || [ ! -x "$probe" ]; then
  echo "no Windows build in build-win64: the Wine soak is skipped (run scripts/test.d/win32.sh)"
  exit 0
fi
x86_64-w64-mingw32-g++ -municode -O2 -Wall -Wextra -static tests/load/wine/KeyCounter.cpp \
  -o "$build/key_counter.exe" -luser32
python3 -m tests.load.wine.wine_soak --program "$program" --probe "$probe" \
  --counter "$build/key_counter.exe" --seconds "$wine_seconds"
