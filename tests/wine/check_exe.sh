#!/bin/bash
# What the Windows game's file holds, read from the built file itself: the libraries it needs are
# the system's own (nothing to put beside it), its icon, and its version block in French (1036)
# with the game's version and texts.
# Usage: check_exe.sh FOLVANE_EXE OBJDUMP
set -u
EXE=$1
OBJDUMP=$2
faults=0
fail() { echo "check_exe: FAIL: $*"; faults=$((faults + 1)); }

# The system's libraries, which every Windows has; anything else would have to travel with it.
system_dlls='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comctl32|comdlg32|gdiplus|msimg32|shlwapi|version|msvcrt|ucrtbase|ws2_32|api-ms-win-.*)\.dll$'
imports=$("$OBJDUMP" -p "$EXE" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "no imported library found in $EXE"
for dll in $imports; do
  [[ $dll =~ $system_dlls ]] || fail "$EXE needs $dll, which is not a library of the system"
done
echo "check_exe: imports: $(echo $imports)"

resources=$(wrestool -l "$EXE")
grep -q -- "--type=14 --name='MAINICON'" <<<"$resources" || fail "no icon MAINICON in $EXE"

# The version block: its fixed part (file and product version 1.2.0.0), then its strings.
block=$(mktemp)
trap 'rm -f "$block"' EXIT
wrestool -x --raw --type=16 "$EXE" >"$block" || fail "no version block in $EXE"
fixed=$(od -An -v -tx1 "$block" | tr -d ' \n' | grep -o 'bd04effe.\{40\}')
# dwFileVersionMS, LS, dwProductVersionMS, LS after the signature and struct version, each
# a little-endian 32-bit word: 1.2 is 0x00010002, 0.0 is 0.
[ "${fixed:16:32}" = "0200010000000000020001000000000" ] ||
  [ "${fixed:16:32}" = "02000100000000000200010000000000" ] ||
  fail "fixed file and product versions are not 1.2.0.0 ($fixed)"
# Its texts, one a line: each key, then its value.
strings=$(strings -e l -n 2 "$block")
expect() { # KEY VALUE
  grep -A1 -x "$1" <<<"$strings" | sed -n 2p | grep -qx "$2" ||
    fail "the version block does not give $1 = \"$2\""
}
expect FileVersion 1.2.0.0
expect ProductVersion 1.2
expect FileDescription "Jeu FOLVANE"
expect InternalName FOLVANE
expect OriginalFilename FOLVANE
expect ProductName FOLVANE
expect Comments "Just for fun"
grep -qix "040C04E4" <<<"$strings" || fail "the version strings are not in the French block 040C04E4"
# The translation table: French (0x040C) in code page 1252.
od -An -v -tx1 "$block" | tr -d ' \n' | grep -q '0c04e404' || fail "no translation French, 1252"

size=$(stat -c %s "$EXE")
echo "check_exe: $(basename "$EXE") is $size bytes"
[ "$faults" -eq 0 ] && echo "check_exe: passed"
exit $((faults > 0))
