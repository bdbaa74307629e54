#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz and runs each for a number of inputs.
#   scripts/fuzz.sh            the full run: 10 million inputs for the translator, 2 million each
#                              for the reader of printouts, the own format and the port-name
#                              rule, 500 thousand for the profile (it writes a file per input)
#   scripts/fuzz.sh 20000      a short run, the same count for each (the test command uses this)
# Exits non-zero on the first crash, sanitizer report or difference from a reference.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A full=([translator_fuzz]=10000000 [reading_fuzz]=2000000 [own_format_fuzz]=2000000
                 [port_name_fuzz]=2000000
                 [profile_fuzz]=500000)
build="${FUZZ_BUILD_DIR:-build-fuzz}"
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in "$build"/*_fuzz; do
  name="$(basename "$target")"
  runs="${1:-${full[$name]:-1000000}}"
  mkdir -p "$work/$name"
  start=$(date +%s)
  # Crash files go to the work folder; a failing input is printed by libFuzzer itself.
  # Seeds (real printouts, where a target has them) are read; new inputs go to the work folder.
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  if ! "$target" -runs="$runs" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$work/$name/" "$work/$name" "${seeds[@]}" >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log"
    echo "FAIL $name"
    exit 1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  echo "ok   $name: $execs inputs in $(($(date +%s) - start)) s"
done
