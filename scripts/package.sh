#!/usr/bin/env bash
# Builds every release artifact into dist/: the Debian package of the Linux program, the MSI and
# the zip of the Windows program for x86_64 and i686, and SHA256SUMS over them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${VANTREL_JOBS:-2}"
dist="$PWD/dist"
rm -rf "$dist"
mkdir -p "$dist"

# The package takes what this tree has built; without the flag cpack would build the tests too.
cmake -S . -B build-release/linux -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build-release/linux -j"$jobs" \
  --target vantrel vantrel-monitor vantrel-scale-sim vantrel_compressed_docs
(cd build-release/linux && cpack -G DEB -B "$dist/.cpack" >/dev/null)
mv "$dist"/.cpack/*.deb "$dist/"
rm -rf "$dist/.cpack"

for arch in x86_64 i686; do
  tree="build-release/windows-$arch"
  cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$tree" -j"$jobs" --target vantrel_msi vantrel_zip
  cp "$tree"/vantrel-*.msi "$tree"/vantrel-*.zip "$dist/"
done

cd "$dist"
sha256sum -- * >SHA256SUMS
echo "Release artifacts in $dist:"
for file in *; do
  printf '  %-36s %10s bytes\n' "$file" "$(stat -c %s "$file")"
done
