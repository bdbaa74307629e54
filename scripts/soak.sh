#!/usr/bin/env bash
# The full soak: a scale at 115200 baud streaming into the real program for 60 s (or $1 s).
#   scripts/soak.sh [seconds]     builds in build-e (or $SOAK_BUILD_DIR) and runs the soak test
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${SOAK_BUILD_DIR:-build-e}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target load_tests >/dev/null
VANTREL_SOAK_SECONDS="$seconds" "$build/tests/load/load_tests" --gtest_filter='Soak.*'
