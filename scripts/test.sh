#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
# The native tests, the short fuzz runs and the Windows part share no display, Wine prefix or build
# folder, so they run side by side; each one's output is shown whole when it ends, the native tests'
# last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A pids
# The Windows part takes longest; two native tests at a time end well before it without loading
# a two-core machine so much that a test's window falls behind its keys.
# The input-method tests (im_*) wait for the rest: they type through a real input method into real
# applications and read back every key, and on a two-core machine busy with the Wine tests the
# desktop's own processes (KWin, Fcitx 5) fall so far behind that one line in a few hundred comes
# out wrong. Their behaviour under load is tested on purpose by their crowded cases.
ctest --test-dir build --output-on-failure -j"${VANTREL_TEST_JOBS:-2}" -E '^im_' \
  > "$logs/native.log" 2>&1 &
pids[native]=$!
# Further test suites (the Windows build under Wine, the fuzz runs, ...) hook in here.
suites=()
for extra in scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  name=$(basename "$extra" .sh)
  bash "$extra" > "$logs/$name.log" 2>&1 &
  pids[$name]=$!
  suites+=("$name")
done

status=0
for name in "${suites[@]}" native; do
  rc=0
  wait "${pids[$name]}" || rc=$?
  [ "$name" = native ] || echo "== scripts/test.d/$name.sh"
  cat "$logs/$name.log"
  if [ "$rc" -ne 0 ]; then
    echo "== $name failed (exit $rc)"
    status=1
  fi
done

echo "== the input-method tests"
if ! ctest --test-dir build --output-on-failure -j"${VANTREL_TEST_JOBS:-2}" -R '^im_'; then
  echo "== the input-method tests failed"
  status=1
fi
exit $status
