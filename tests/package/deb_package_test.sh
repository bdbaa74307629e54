#!/usr/bin/env bash
# The Debian package end to end: build it from this tree, check it with lintian, install it with
# apt-get, start the installed program on a virtual display, purge it and find nothing of it left.
# Usage: deb_package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d /tmp/vantrel-deb-test-XXXXXX)"
pids=()
installed_here=0
apt_opts=(-y -qq -o DPkg::Lock::Timeout=300)
finish() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  if ((installed_here)) && dpkg-query -W vantrel >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_opts[@]}" vantrel >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL $*"; exit 1; }
ok() { echo "ok   $*"; }

if dpkg-query -W -f='${Status}' vantrel 2>/dev/null | grep -q installed; then
  fail "a package vantrel is installed on this machine already; remove it before this test"
fi

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb="$(ls "$work"/out/vantrel_*.deb)"
echo "     $(basename "$deb"): $(stat -c %s "$deb") bytes"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "     Depends: $depends"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libxtst6* && "$depends" == *libc6* ]] ||
  fail "dpkg-shlibdeps named the libraries the program links"
ok "dependencies come from the linked libraries"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors"; }
ok "lintian: no errors ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"

DEBIAN_FRONTEND=noninteractive apt-get install "${apt_opts[@]}" "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install ./$(basename "$deb")"; }
installed_here=1
ok "apt-get installs it"
dpkg-query -L vantrel >"$work/files"

for path in /usr/bin/vantrel /usr/bin/vantrel-monitor /usr/bin/vantrel-scale-sim \
  /usr/share/applications/vantrel.desktop /usr/share/icons/hicolor/scalable/apps/vantrel.svg \
  /usr/share/icons/hicolor/48x48/apps/vantrel.png /usr/share/man/man1/vantrel.1.gz \
  /usr/share/man/man1/vantrel-monitor.1.gz /usr/share/man/man1/vantrel-scale-sim.1.gz \
  /usr/share/doc/vantrel/copyright /usr/share/doc/vantrel/examples/vantrel-autostart.desktop \
  /usr/lib/udev/rules.d/70-vantrel-hid-scales.rules; do
  [ -f "$path" ] || fail "$path is installed"
done
ok "program, tools, menu entry, icons, manual pages and autostart sample are in place"
desktop-file-validate /usr/share/applications/vantrel.desktop ||
  fail "the installed menu entry is valid"
# Read whole before grep looks: grep -q ends at its match, and a writer still writing then dies of
# SIGPIPE, which pipefail counts as a failure ("vantrel-monitor runs" failed so now and then).
manual=$(zcat /usr/share/man/man1/vantrel.1.gz)
grep -q dialout <<<"$manual" || fail "the manual names the group dialout"
monitor_help=$(/usr/bin/vantrel-monitor --help) || fail "vantrel-monitor runs"
grep -q "Usage: vantrel-monitor" <<<"$monitor_help" || fail "vantrel-monitor runs"

# The installed program on a display of its own, with a profile folder of its own.
Xvfb -displayfd 1 -screen 0 1024x600x24 -nolisten tcp >"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
mkdir -p "$XDG_CONFIG_HOME/MarloVantrel"
/usr/bin/vantrel >"$work/vantrel.log" 2>&1 &
pids+=($!)
shown=""
for _ in $(seq 100); do
  shown="$(xdotool search --name '^Vantrel' 2>/dev/null || true)"
  [ -n "$shown" ] && break
  kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/vantrel.log"; fail "/usr/bin/vantrel exited"; }
  sleep 0.2
done
[ -n "$shown" ] || { cat "$work/vantrel.log"; fail "the installed program shows its window"; }
ok "the installed program starts and shows \"$(xdotool getwindowname "${shown%%$'\n'*}")\""
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
unset 'pids[-1]'

DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_opts[@]}" vantrel >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get purge vantrel"; }
installed_here=0
left=()
while read -r path; do
  # Shared folders (/usr/bin, the icon theme's size folders) stay; nothing of ours may.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == */vantrel* ]]; }; then
    left+=("$path")
  fi
done <"$work/files"
((${#left[@]} == 0)) || fail "purge left ${left[*]}"
ok "apt-get purge removes all $(wc -l <"$work/files") paths of the package"
