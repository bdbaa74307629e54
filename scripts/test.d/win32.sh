#!/usr/bin/env bash
# The Windows program: cross builds for x86_64 and i686, then the x86_64 tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS

for arch in x86_64 i686; do
  dir=build-win64
  [ "$arch" = i686 ] && dir=build-win32
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  # The 32-bit build is packaged and checked, not run: its tests are not built.
  targets=()
  [ "$arch" = i686 ] && targets=(--target vantrel vantrel_msi)
  cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
  exe="$dir/platform/win32/app/vantrel.exe"
  stripped=$(mktemp)
  "$arch-w64-mingw32-strip" -o "$stripped" "$exe"
  echo "vantrel.exe ($arch): $(stat -c %s "$exe") bytes, $(stat -c %s "$stripped") stripped"
  rm -f "$stripped"
done

# A prefix of our own for the unit tests; the end-to-end run makes its own prefix and display.
prefix=$(mktemp -d /tmp/vantrel-wine-tests.XXXXXX)
cleanup() {
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
/usr/lib/wine/wine64 wineboot -i > /dev/null 2>&1
status=0
# The core's tests run as one program: a Wine start per discovered test would take minutes.
/usr/lib/wine/wine64 build-win64/tests/core/core_tests.exe --gtest_brief=1 || status=1
ctest --test-dir build-win64 -L wine --output-on-failure || status=1
# The 32-bit installer cannot run here; its tables are read back instead.
ctest --test-dir build-win32 -L package --output-on-failure || status=1
echo "Windows build and tests took $((SECONDS - started)) s"
exit $status
