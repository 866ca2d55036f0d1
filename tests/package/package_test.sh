#!/usr/bin/env bash
# Makes the .deb from an already built tree and has Debian's checker, lintian, look at it:
# any error or warning fails. Unpacks it into a scratch root as dpkg would install it, and
# checks what a desktop, a software centre and a packager rely on: the executable in
# /usr/bin with its libraries at hand, a valid desktop entry whose command and icon exist,
# the icon in every size, valid AppStream metainfo, the runtime dependencies, manual pages
# that man shows (the command line's naming every command its --help lists), a changelog
# whose newest entry is the package's version, and nothing else in the package. Then it starts the installed editor offscreen in a scratch home that
# has the game from Steam: the editor finds the game, keeps its settings in the scratch
# ~/.config/slotwright2/, and writes nothing beside itself.
#
# Usage: package_test.sh <build folder>. Exits 77 (skipped) when dpkg-deb is missing.
set -uo pipefail

build="${1:?usage: package_test.sh <build folder>}"
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is not installed, so no .deb can be made or unpacked here."
  exit 77
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/checks.sh"

if ! (cd "$build" && cpack --config CPackConfig.cmake -B "$scratch/package") >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL  making the package (is the editor built? scripts/build slotwright2 slotwright2-cli sw2_icons sw2_docs)"
  exit 1
fi
deb="$(ls "$scratch"/package/slotwright2_*.deb)"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
desktop="$share/applications/slotwright2.desktop"

# --- Debian's checker: its whole output is shown (infos too), and any error or warning fails
if command -v lintian >/dev/null; then
  lintian_output="$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" 2>&1)"
  lintian_status=$?
  echo "lintian ${deb##*/}:"
  printf '%s\n' "${lintian_output:-(nothing to report)}" | sed 's/^/      /'
  check "lintian finds no error or warning" test "$lintian_status" -eq 0
else
  failed=$((failed + 1))
  echo "FAIL  lintian is not installed (scripts/setup installs it)"
fi

# --- the executable
check "usr/bin/slotwright2 is an executable" test -x "$root/usr/bin/slotwright2"
check "every library it needs is there" sh -c "! ldd '$root/usr/bin/slotwright2' | grep 'not found'"
check "it is stripped" sh -c "file '$root/usr/bin/slotwright2' | grep -q ', stripped'"
check "usr/bin/slotwright2-cli is beside it" test -x "$root/usr/bin/slotwright2-cli"
check "the command line runs without Qt" sh -c "! ldd '$root/usr/bin/slotwright2-cli' | grep -q -i qt"
check "the command line tells its version" sh -c "'$root/usr/bin/slotwright2-cli' --version | grep -qx 'Slotwright 2 v[0-9.]*'"

# --- the desktop entry
check "desktop entry is valid" desktop-file-validate "$desktop"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
check "its command is the installed editor" test -x "$root/usr/bin/${exec_line%% *}"
check "it is a game" grep -qx 'Categories=Game;' "$desktop"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
check "its icon is the scalable one" test -s "$share/icons/hicolor/scalable/apps/$icon.svg"
png_size() {  # the width and height in a PNG's header, as WxH
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  echo "${w}x${h}"
}
for size in 16 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
  check "icon ${size}x${size} is a PNG of that size" test "$(png_size "$png" 2>/dev/null)" = "${size}x${size}"
done

# --- the AppStream metainfo
metainfo=("$share"/metainfo/*.metainfo.xml)
check "one metainfo file" test "${#metainfo[@]}" -eq 1 -a -f "${metainfo[0]}"
check "metainfo is valid" appstreamcli validate --no-net "${metainfo[0]}"
check "metainfo launches the desktop entry" grep -q '<launchable type="desktop-id">slotwright2.desktop</launchable>' "${metainfo[0]}"
check "metainfo has a screenshot" grep -q '<screenshot type="default">' "${metainfo[0]}"

# --- the manual pages, as man finds and shows them once installed
for page in slotwright2 slotwright2-cli; do
  check "man finds $page(1)" test "$(MANPATH="$share/man" man -w "$page" 2>&1)" = "$share/man/man1/$page.1.gz"
  MANPATH="$share/man" MANWIDTH=80 man -P cat "$page" >"$scratch/$page.txt" 2>&1
done
check "the window's page says where config.ini is" grep -q '~/.config/slotwright2/config.ini' "$scratch/slotwright2.txt"
# The commands the installed command line's --help lists (the lines below "Subcommands:"):
# its page, made from that help, names each one.
commands="$("$root/usr/bin/slotwright2-cli" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')"
check "the command line's --help lists commands" test -n "$commands"
for command in $commands; do
  check "its page names the command $command" grep -qE "^ +$command( |\$)" "$scratch/slotwright2-cli.txt"
done

# --- the package itself
check "the changelog's newest entry is the package's version" \
  test "$(zcat "$share/doc/slotwright2/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1)" = "$(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in libqt6widgets6 libjpeg62-turbo qt6-qpa-plugins; do
  check "depends on $dependency" sh -c "printf '%s' '$depends' | grep -Eq '(^|, )$dependency( |,|$)'"
done
unexpected="$(cd "$root" && find . -type f ! -path ./usr/bin/slotwright2 ! -path ./usr/bin/slotwright2-cli ! -path './usr/share/applications/*' \
  ! -path './usr/share/icons/*' ! -path './usr/share/metainfo/*' ! -path ./usr/share/man/man1/slotwright2.1.gz \
  ! -path ./usr/share/man/man1/slotwright2-cli.1.gz ! -path ./usr/share/doc/slotwright2/copyright \
  ! -path ./usr/share/doc/slotwright2/changelog.gz)"
check "nothing else is installed" test -z "$unexpected"
[ -n "$unexpected" ] && printf '      %s\n' $unexpected

# --- the installed editor, started as a desktop starts it, in a home with the game from Steam
fake_home="$build/tools/fake_home/sw2_make_fake_home"
home="$scratch/home"
workdir="$scratch/cwd"
mkdir -p "$workdir"
if [ -x "$fake_home" ] && game="$("$fake_home" "$home" steam)"; then
  config="$home/.config/slotwright2/config.ini"
  (cd "$root" && find . | sort) >"$scratch/root-before"
  # A clean environment: no XDG_* variables, no display; the editor is ended with SIGTERM
  # once it has written its settings (timeout passes the signal on, and ends it in any case).
  (cd "$workdir" && exec env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 60 "$root/usr/bin/slotwright2" >"$scratch/editor.log" 2>&1) &
  editor=$!
  for _ in $(seq 1 300); do
    [ -s "$config" ] && break
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.1
  done
  check "the editor is still running once it has found the game" kill -0 "$editor"
  kill -TERM "$editor" 2>/dev/null
  wait "$editor" 2>/dev/null
  check "config.ini is in the scratch ~/.config/slotwright2/, naming the Steam game" \
    grep -qx "Path=$game" "$config"
  check "its folder is private" test "$(stat -c %a "$home/.config/slotwright2")" = 700
  check "the run made no working folder" test ! -e "$home/.cache/slotwright2"
  (cd "$root" && find . | sort) >"$scratch/root-after"
  check "nothing was written beside the installed editor" diff "$scratch/root-before" "$scratch/root-after"
  check "nothing was written in the folder it was started from" test -z "$(ls -A "$workdir")"
  check "the installed command line reads the game folder the editor stored" \
    sh -c "env -i PATH=/usr/bin:/bin HOME='$home' '$root/usr/bin/slotwright2-cli' list | grep -q ."
  if [ "$failed" -ne 0 ]; then
    echo "      the editor's output:"
    sed 's/^/      /' "$scratch/editor.log"
  fi
else
  failed=$((failed + 1))
  echo "FAIL  making a scratch home with the game from Steam (is $fake_home built?)"
fi

report
