#!/usr/bin/env bash
# The Windows program: cross builds for x86_64 and i686, then the x86_64 tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS

# One cross build: configured, built (all of it, or the targets given) and its program's size.
cross_build() {
  local arch=$1 dir=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$dir" -j"$(nproc)" "$@"
  local exe="$dir/platform/win32/app/vantrel.exe" stripped
  stripped=$(mktemp)
  "$arch-w64-mingw32-strip" -o "$stripped" "$exe"
  echo "vantrel.exe ($arch): $(stat -c %s "$exe") bytes, $(stat -c %s "$stripped") stripped"
  rm -f "$stripped"
}

cross_build x86_64 build-win64
echo "x86_64 build done after $((SECONDS - started)) s"

logs=$(mktemp -d)
# The 32-bit build is packaged and checked, not run: its tests are not built. It is built while
# the Wine tests run, which mostly wait for windows; at a lower priority, so that waiting is
# not what gets slower.
(
  renice -n 10 "$BASHPID" > /dev/null
  cross_build i686 build-win32 --target vantrel vantrel_msi
) > "$logs/i686.log" 2>&1 &
i686=$!

# A prefix of our own for the unit tests; each Wine script makes its own prefix and display.
prefix=$(mktemp -d /tmp/vantrel-wine-tests.XXXXXX)
cleanup() {
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$logs"
}
trap cleanup EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
/usr/lib/wine/wine64 wineboot -i > /dev/null 2>&1
# wineboot returns while the prefix is still being set up; a test started then can fail to load.
/usr/lib/wine/wineserver -w
# The server stays up from here to the end, and the core's tests bring up the prefix's services
# with their output in our log. A server or service that a program run by ctest starts keeps
# that program's output pipe open, and ctest waits for the pipe: each unit test took the
# server's 3 s of idle time, and the listing of the core's tests ran out of its 5 s.
/usr/lib/wine/wineserver -p
status=0
# The core's tests run as one program: a Wine start per discovered test would take minutes.
# The search's tests play scales on the wall clock against the search's own listening times; on
# a loaded two-core machine Wine can hold the program long enough to shift one against the other
# (SlowScaleTest heard_asking, about one run in three there). Those alone, where they fail, run
# once more on their own, and the run fails if they fail again.
core_log="$logs/core_tests.log"
core_status=0
/usr/lib/wine/wine64 build-win64/tests/core/core_tests.exe --gtest_brief=1 | tee "$core_log" ||
    core_status=$?
if [ "$core_status" -ne 0 ]; then
    failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$core_log" | sort -u)
    timed=$(printf '%s\n' "$failed" |
            grep -E '^([A-Za-z]+/)?(ScaleSearchTest|SlowScaleTest|PrintingScaleTest|AnsweringScaleTest)\.' || true)
    if [ -n "$failed" ] && [ "$failed" = "$timed" ]; then
        echo "core tests under Wine: again, alone: $(echo $timed)"
        /usr/lib/wine/wine64 build-win64/tests/core/core_tests.exe --gtest_brief=1 \
            --gtest_filter="$(echo $timed | tr ' ' ':')" || status=1
    else
        status=1
    fi
fi
# The Wine tests share nothing (each script has its own prefix, display, pseudo-terminals and
# ports), so they run side by side: one per core, up to eight. Two per core ended sooner on two
# cores but failed a Wine test now and then there, with the native tests beside them slowed too.
wine_jobs=${VANTREL_WINE_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
ctest --test-dir build-win64 -L wine --output-on-failure -j"$wine_jobs" || status=1
echo "Wine tests done after $((SECONDS - started)) s ($wine_jobs at a time)"

wait "$i686" || status=1
cat "$logs/i686.log"
# The 32-bit installer cannot run here; its tables are read back instead.
ctest --test-dir build-win32 -L package --output-on-failure || status=1
echo "Windows build and tests took $((SECONDS - started)) s"
exit $status
