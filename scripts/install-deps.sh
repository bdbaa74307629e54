#!/usr/bin/env bash
# Installs the Debian packages that are not installed yet: with --run only those the program and
# its demo need (scripts/packages/run.txt), otherwise every list in scripts/packages/ (the tests').
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$here"/packages/*.txt)
if [ "${1:-}" = "--run" ]; then
  lists=("$here/packages/run.txt")
fi
mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi
