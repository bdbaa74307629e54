#!/usr/bin/env bash
# The MSI's tables read back with msiinfo, for the build whose installer cannot run here (i686):
# platform, per-user default, upgrade code, program folder, shortcut, the uninstall's clean-up of
# the Run value, and the program inside.
# Usage: msi_contents_test.sh MSI x86|x64 VERSION
set -euo pipefail
msi="$1" arch="$2" version="$3"
work="$(mktemp -d /tmp/vantrel-msi-contents-XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0
check() { # check WHAT COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; status=1; fi
}
table() { msiinfo export "$msi" "$1"; }
has_row() { table "$1" | tr -d '\r' | grep -qE "$2"; }

echo "     $(basename "$msi"): $(stat -c %s "$msi") bytes"
suminfo="$(msiinfo suminfo "$msi")"
template=Intel && program_files=ProgramFilesFolder && machine=014c
[ "$arch" = x64 ] && template=x64 && program_files=ProgramFiles64Folder && machine=8664
check "platform $template, English" grep -q "^Template: $template;1033$" <<<"$suminfo"
# msiinfo prints the word count as "Source".
words="$(sed -n 's/^Source: \([0-9]*\).*/\1/p' <<<"$suminfo")"
check "compressed, no elevation needed (word count $words)" test $((words & 10)) = 10
check "version $version" has_row Property "^ProductVersion	$version$"
check "per user unless ALLUSERS=1 is given" has_row Property "^ALLUSERS	2$"
check "MSIINSTALLPERUSER=1" has_row Property "^MSIINSTALLPERUSER	1$"
code="$(table Property | tr -d '\r' | sed -n 's/^UpgradeCode	//p')"
check "upgrade code $code, older versions found and replaced" \
  has_row Upgrade "^$code	0\.0\.0	$version		256		OLDERVERSIONFOUND$"
check "a newer installed version is detected" has_row Upgrade "^$code	$version	.*NEWERVERSIONFOUND$"
check "and refuses the older MSI" has_row LaunchCondition "^NOT NEWERVERSIONFOUND OR Installed	"
check "RemoveExistingProducts is scheduled" has_row InstallExecuteSequence "^RemoveExistingProducts	"
check "the program folder is under $program_files" has_row Directory "^INSTALLDIR	$program_files	"
check "vantrel.exe is the only file" test "$(table File | tail -n +4 | cut -f3)" = vantrel.exe
check "a Start-menu shortcut to it" has_row Shortcut "^VantrelShortcut	ProgramMenuFolder	Vantrel	"
# 1106: deferred (1024), exit code ignored (64), a program of the package (18); as the user.
check "the uninstall has the program forget its Run value" \
  has_row CustomAction "^ForgetSessionStart	1106	VantrelExe	--forget-session-start"
check "on removal only, not on upgrade, before the files go" has_row InstallExecuteSequence \
  "^ForgetSessionStart	REMOVE=\"ALL\" AND NOT UPGRADINGPRODUCTCODE	3[0-4][0-9][0-9]$"

(cd "$work" && msiextract "$msi" >/dev/null)
exe="$(find "$work" -name vantrel.exe)"
pe_offset=$((0x$(od -An -tx4 -j60 -N4 "$exe" | tr -d ' ')))
pe_machine="$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$exe" | tr -d ' ')"
check "the program inside is built for $arch (PE machine $pe_machine)" test "$pe_machine" = "$machine"
exit $status
