#!/usr/bin/env bash
# Short fuzzing runs of every libFuzzer target; the load tests themselves run under ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/fuzz.sh "${FUZZ_RUNS:-20000}"
