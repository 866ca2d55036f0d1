#!/usr/bin/env bash
# Makes the Windows zip with scripts/package-windows from an already built Windows tree and
# checks what a player unpacks: one folder holding slotwright2.exe, slotwright2-cli.exe,
# README.txt and LICENSE.txt and nothing else, programs that need no DLL beyond Windows' own, a
# window program for the GUI subsystem, a command line that carries the version and lists the
# slots of a game folder; a README and the licence's text that Notepad shows as lines.
#
# Usage: package_windows_test.sh <Windows build folder> <game folder as Windows sees it>
set -uo pipefail

build="${1:?usage: package_windows_test.sh <Windows build folder> <game folder>}"
game="${2:?usage: package_windows_test.sh <Windows build folder> <game folder>}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
version="$(sed -n 's/^project(Slotwright2 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="slotwright2-$version-windows-x64"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"  # Wine runs the unpacked program as the user nobody
source "$(dirname "$0")/checks.sh"

if ! SW2_WINDOWS_BUILD_DIR="$build" "$root/scripts/package-windows" "$scratch/out" >"$scratch/package.log" 2>&1; then
  cat "$scratch/package.log"
  echo "FAIL  making the zip"
  exit 1
fi
zip="$scratch/out/$name.zip"

listing() { unzip -Z1 "$zip" | sort | tr '\n' ' '; }
check "the zip holds one folder with the programs, README.txt and LICENSE.txt" \
  test "$(listing)" = "$name/ $name/LICENSE.txt $name/README.txt $name/slotwright2-cli.exe $name/slotwright2.exe "
unzip -q "$zip" -d "$scratch/unpacked"
chmod -R a+rX "$scratch/unpacked"
exe="$scratch/unpacked/$name/slotwright2-cli.exe"
window="$scratch/unpacked/$name/slotwright2.exe"
readme="$scratch/unpacked/$name/README.txt"
licence="$scratch/unpacked/$name/LICENSE.txt"

dlls() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' '; }
only_system_dlls() {
  local dll
  for dll in $(dlls "$1"); do
    case "$dll" in
      kernel32.dll | msvcrt.dll | shell32.dll | version.dll | advapi32.dll | user32.dll) ;;
      gdi32.dll | comctl32.dll | comdlg32.dll | ole32.dll | oleaut32.dll | shcore.dll | windowscodecs.dll | uxtheme.dll) ;;
      *) echo "needs $dll"; return 1 ;;
    esac
  done
}
check "the command line needs no DLL beyond Windows' own ($(dlls "$exe"))" only_system_dlls "$exe"
check "the window needs no DLL beyond Windows' own ($(dlls "$window"))" only_system_dlls "$window"
# Subsystem 2 is the GUI's: double-clicked, the window opens without a console beside it.
check "the window is a GUI program" grep -q "^Subsystem[[:space:]]*00000002" <(x86_64-w64-mingw32-objdump -p "$window")
# Windows programs end their lines with CR LF.
check "the program carries version $version" \
  test "$("$root/cmake/wine-run" "$build/wine" "$exe" --version | tr -d '\r')" = "Slotwright 2 v$version"
check "the program lists the slots of $game" \
  grep -q '"player": "Rusty Nail"' <("$root/cmake/wine-run" "$build/wine" "$exe" --game "$game" list --json)
check "README.txt has Windows line ends" test "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")"
check "README.txt names the version" grep -q "Slotwright 2 $version for Windows" "$readme"
check "README.txt names the licence" grep -q "GPL-3.0-or-later" "$readme"
# The file's every line ends in CR LF and, without the CRs, it is the other file.
same_text_with_crlf() {
  test "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" && tr -d '\r' <"$1" | cmp -s - "$2"
}
check "LICENSE.txt is the licence's text with Windows line ends" same_text_with_crlf "$licence" "$root/LICENSE"

report
