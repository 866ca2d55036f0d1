#!/usr/bin/env bash
# Makes the Linux bundle from an already built tree and runs it where neither Qt nor libjpeg
# is installed: a clean Debian root (mmdebstrap's minbase) that holds only what the bundle
# leaves to the system, a desktop's base libraries. There, as an ordinary user:
#   - ldd finds every library of every program, library and plugin of the bundle, each in the
#     bundle or among the system's base, also while LD_LIBRARY_PATH names other copies (as
#     Steam sets it for the programs it starts);
#   - the command line lists the savegame of the game that a config.ini beside it names, as the
#     built tree's command line does;
#   - the window starts offscreen and takes the game from the config.ini beside it, keeping
#     its files in its own folder; on an X server (Xvfb) it shows its main window and takes
#     the game from ~/.config/slotwright2/config.ini when there is no config.ini beside it;
#     on a Wayland compositor (Weston's headless one) it shows its main window too;
#   - the menu entry scripts put a valid entry and the icon into ~/.local/share and take them
#     out again.
# Outside the root: the folder's layout, no library of the system's base in it, RPATHs
# relative to $ORIGIN, and the oldest glibc it needs, as README.txt and README.md state it.
#
# The clean root is made once from Debian's packages and kept in
# ${SW2_CLEAN_ROOT_CACHE:-~/.cache/slotwright2/clean-roots}/, named after its package list.
#
# Usage: bundle_test.sh <build folder>. Needs root (chroot and mounts); exits 77 (skipped)
# when not root or when mmdebstrap or patchelf is missing.
set -uo pipefail

build="$(cd "${1:?usage: bundle_test.sh <build folder>}" && pwd)"
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
started=$SECONDS

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: running the bundle in a clean root needs root (chroot, mounts); CI runs as root."
  exit 77
fi
for tool in mmdebstrap patchelf unshare setpriv Xvfb xwininfo weston desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it)."
    exit 77
  fi
done

scratch="$(mktemp -d)"
xvfb=""
weston=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' TERM INT  # ended by ctest's time limit: clean up all the same
chmod 755 "$scratch"  # Weston runs as the user 1000 with its socket in the root
source "$source_root/tests/package/checks.sh"
lacks() { ! grep "$@"; }  # grep's arguments: true when nothing matches

# --- the bundle, made as scripts/package-linux makes it
if ! "$source_root/packaging/linux-bundle/make-bundle" "$build" "$scratch/out" >"$scratch/make.log" 2>&1; then
  cat "$scratch/make.log"
  echo "FAIL  making the bundle (is the editor built? scripts/build slotwright2 slotwright2-cli sw2_icons)"
  exit 1
fi
version="$(sed -n 's/^project(Slotwright2 VERSION \([0-9.]*\).*/\1/p' "$source_root/CMakeLists.txt")"
name="slotwright2-$version-linux-x86_64"
tarball="$scratch/out/$name.tar.gz"
check "the tarball is named after the version" test -f "$tarball"
echo "      $(du -h "$tarball" | cut -f1) packed, $(gzip -l "$tarball" | awk 'NR == 2 { printf "%.0f MB", $2 / 1e6 }') unpacked"
check "it holds one folder" test "$(tar -tzf "$tarball" | cut -d/ -f1 | sort -u)" = "$name"

# --- the clean root: minbase and a desktop's base libraries, nothing of Qt or libjpeg
base_packages=(libc6 libstdc++6 libgcc-s1 zlib1g libx11-6 libxcb1 libsm6 libice6 libgl1 libegl1 libopengl0 libdrm2
  libwayland-client0 libwayland-cursor0 libwayland-egl1 libfontconfig1 libfreetype6 libharfbuzz0b
  libexpat1 fonts-dejavu-core xkb-data libglib2.0-0 libgpg-error0)
suite="$(. /etc/os-release && echo "${VERSION_CODENAME:?}")"
cache="${SW2_CLEAN_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slotwright2/clean-roots}"
key="$(printf '%s\n' "$suite" minbase "${base_packages[@]}" | sha256sum | cut -c1-16)"
root_tar="$cache/root-$suite-$key.tar"
if [ -s "$root_tar" ]; then
  echo "      the clean root is cached: $root_tar"
else
  mkdir -p "$cache"
  root_started=$SECONDS
  if ! mmdebstrap --variant=minbase --quiet --include="$(IFS=,; echo "${base_packages[*]}")" \
      "$suite" "$cache/.making-$$.tar" >"$scratch/mmdebstrap.log" 2>&1; then
    rm -f "$cache/.making-$$.tar"
    cat "$scratch/mmdebstrap.log"
    echo "FAIL  making the clean root with mmdebstrap"
    exit 1
  fi
  # A root of another package list is not used again.
  rm -f "$cache"/root-*.tar
  mv "$cache/.making-$$.tar" "$root_tar"
  echo "      the clean root was made in $((SECONDS - root_started)) s: $root_tar"
fi
root="$scratch/root"
mkdir "$root"
if ! tar -C "$root" -xf "$root_tar"; then
  rm -f "$root_tar"  # made anew next time
  echo "FAIL  unpacking the cached clean root $root_tar"
  exit 1
fi
installed_qt_or_jpeg() {  # the root's packages and files of Qt or libjpeg
  chroot "$root" dpkg-query -W -f '${Package}\n' | grep -iE '^(lib)?qt|jpeg'
  find "$root" -xdev \( -name 'libQt*' -o -name 'libjpeg*' -o -name 'qt[56]' \) -print
}
check "the clean root has no Qt and no libjpeg" test -z "$(installed_qt_or_jpeg)"

player_home="$root/home/player"
tools_folder="/home/player/Games & \$tools"  # a space, an & and a $ for the menu entry to quote
bundle="$tools_folder/$name"
mkdir -p "$root$tools_folder" "$player_home/logs"
tar -C "$root$tools_folder" -xzf "$tarball"
b="$root$bundle"  # the bundle as this side sees it

# --- its layout, outside the root
check "the folder holds the programs, their libraries and plugins, README.txt, LICENSE and the menu scripts" \
  test "$(ls "$b" | tr '\n' ' ')" = "LICENSE README.txt install-menu-entry lib licences plugins qt.conf remove-menu-entry share slotwright2 slotwright2-cli "
for file in lib/libQt6Core.so.6 lib/libQt6Gui.so.6 lib/libQt6Widgets.so.6 lib/libjpeg.so.62 \
  plugins/platforms/libqxcb.so plugins/platforms/libqwayland-generic.so plugins/platforms/libqwayland-egl.so \
  plugins/wayland-shell-integration/libxdg-shell.so plugins/platforms/libqoffscreen.so; do
  check "it carries $file" test -f "$b/$file"
done
system_libraries="$(sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$source_root/packaging/linux-bundle/system-libraries")"
mapfile -t elfs < <(cd "$b" && find . -type f -exec sh -c 'head -c4 "$1" | grep -q "ELF"' sh {} \; -print | sed 's|^\./||' | sort)
carried_base=""
for elf in "${elfs[@]}"; do
  soname="$(objdump -p "$b/$elf" | awk '$1 == "SONAME" { print $2 }')"
  grep -qxF "${soname:-${elf##*/}}" <<<"$system_libraries" && carried_base+=" $elf"
done
check "it carries no library of the system's base (glibc, libstdc++, X11, GL, fonts, ...)" test -z "$carried_base"
[ -n "$carried_base" ] && echo "      carried:$carried_base"
bad_paths=""
for elf in "${elfs[@]}"; do
  dynamic="$(readelf -d "$b/$elf")"
  case "$elf" in
    lib/*) want='$ORIGIN' ;;
    plugins/*) want='$ORIGIN/../../lib' ;;
    *) want='$ORIGIN/lib' ;;
  esac
  if grep -q RUNPATH <<<"$dynamic" || ! grep -qF "Library rpath: [$want]" <<<"$dynamic"; then bad_paths+=" $elf"; fi
done
check "each of its ${#elfs[@]} ELF files finds the bundle's lib/ through an RPATH (not a RUNPATH) relative to \$ORIGIN" \
  test -z "$bad_paths"
[ -n "$bad_paths" ] && echo "      not so:$bad_paths"

# The oldest glibc: the newest GLIBC_ symbol version any ELF file asks for.
glibc_floor="$(for elf in "${elfs[@]}"; do objdump -T "$b/$elf"; done | grep -oE '\bGLIBC_[0-9]+\.[0-9]+(\.[0-9]+)?\b' |
  sed 's/^GLIBC_//' | sort -uV | tail -1)"
echo "      the oldest glibc it runs on: $glibc_floor"
check "README.txt states that glibc" grep -qF "(glibc) $glibc_floor or newer" "$b/README.txt"
check "README.md states that glibc" grep -qF "glibc $glibc_floor or newer" "$source_root/README.md"
root_glibc="$(chroot "$root" ldd --version | sed -n '1s/.* //p')"
check "the clean root's glibc ($root_glibc) is at least that" \
  test "$(printf '%s\n' "$glibc_floor" "$root_glibc" | sort -V | head -1)" = "$glibc_floor"

# --- in the clean root, as the user 1000 (the Steam Deck's player is that user)
# A demo game for the command line, and two game folders without a savegame yet: the window
# makes an empty savegame in the game folder it takes, which shows from outside which it took.
demo_game="$build/tools/make_demo_game/sw2_make_demo_game"
"$demo_game" "$player_home/games/demo" >/dev/null
for game in beside-the-editor in-the-config-folder on-wayland; do
  "$demo_game" "$player_home/games/$game" >/dev/null
  rm "$player_home/games/$game/data/savedgames.ars"
done
# Decoys of two libraries the bundle carries, as an LD_LIBRARY_PATH set by someone else may
# name them: a loader that took them would fail to start the programs.
mkdir -p "$root/decoy"
echo "not a library" >"$root/decoy/libQt6Core.so.6"
echo "not a library" >"$root/decoy/libjpeg.so.62"
chown -R 1000:1000 "$player_home"
chmod 1777 "$root/tmp"

# Runs a command in the clean root as the user 1000 with a clean environment (HOME, PATH and
# the given NAME=value pairs), in mount and process namespaces of its own; X11's socket folder
# is shared with the root.
in_root() {
  timeout 180 unshare --mount --pid --fork --mount-proc="$root/proc" \
    sh -c '[ ! -d /tmp/.X11-unix ] || { mkdir -p "$0/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$0/tmp/.X11-unix"; } && exec "$@"' "$root" \
    chroot --userspec=1000:1000 "$root" /usr/bin/env -i HOME=/home/player PATH=/usr/bin:/bin "$@"
}

# ldd of every ELF file, with the decoys on LD_LIBRARY_PATH: each library found, and found in
# the bundle unless the system's base provides it.
in_root LD_LIBRARY_PATH=/decoy sh -c 'cd "$0" && for elf in "$@"; do echo "== $elf"; ldd "$elf"; done' "$bundle" "${elfs[@]}" \
  >"$scratch/ldd.txt" 2>&1
check "ldd ran on every ELF file in the clean root" test "$(grep -c '^== ' "$scratch/ldd.txt")" -eq "${#elfs[@]}"
# ldd's lines "<name> => <path> (<address>)", per ELF file: "<elf> <name> <path>".
awk '/^== / { elf = $2; next }
  / => / { name = $1; path = $0; sub(/^[^>]*=> /, "", path); sub(/ \(0x[0-9a-f]*\)$/, "", path); print elf "\t" name "\t" path }
' "$scratch/ldd.txt" >"$scratch/resolved.txt"
not_found="$(awk -F '\t' '$3 == "not found" { print $1 ": " $2 }' "$scratch/resolved.txt")"
check "ldd finds every library of every ELF file" test -z "$not_found"
[ -n "$not_found" ] && printf '      %s\n' "$not_found" | head -20
# Where each library an ELF file names itself (its NEEDED entries) was found: in the bundle, or
# on the system when the system's base provides it. (What the system's libraries need in turn
# is the system's.)
outside=""
for elf in "${elfs[@]}"; do
  for needed in $(objdump -p "$b/$elf" | awk '$1 == "NEEDED" { print $2 }'); do
    grep -qxF "$needed" <<<"$system_libraries" && continue
    path="$(awk -F '\t' -v elf="$elf" -v name="$needed" '$1 == elf && $2 == name { print $3 }' "$scratch/resolved.txt")"
    case "$(realpath -m "$root$path")" in "$b"/lib/*) ;; *) outside+="$elf: $needed => ${path:-?}"$'\n' ;; esac
  done
done
check "every library an ELF file needs and the system's base lacks comes from the bundle, the decoys on LD_LIBRARY_PATH notwithstanding" \
  test -z "$outside"
[ -n "$outside" ] && printf '      %s\n' "$outside" | head -20

# The command line, portable: config.ini beside it names the demo game.
printf '[General]\nPath=/home/player/games/demo/\n' >"$b/config.ini"
chown 1000:1000 "$b/config.ini"
check "the command line tells its version" test "$(in_root "$bundle/slotwright2-cli" --version 2>&1)" = "Slotwright 2 v$version"
for format in "" --json; do
  expected="$("$build/src/window/slotwright2-cli" --game "$player_home/games/demo" list $format 2>&1)"
  listed="$(in_root LD_LIBRARY_PATH=/decoy "$bundle/slotwright2-cli" list $format 2>&1)"
  check "it lists the demo savegame ${format:-as text} from config.ini beside it, as the built tree's command line does" \
    test -n "$expected" -a "$listed" = "$expected"
done

# What Qt says when a plugin or a library it needs fails it: its warnings (qt.qpa.plugin:
# "Could not load...", qt.qpa.wayland: "failed to create xkb context", ...), the loader's and
# libxkbcommon's errors. (The graphics drivers' own notes are the system's business.)
qt_complaints='^qt\.|Cannot load library|cannot open shared object|xkbcommon: ERROR'

# A window run: starts the editor in the clean root (in the background) with the NAME=value
# pairs given, under /tmp/run-until-stopped, which ends it with SIGTERM once /tmp/stop exists.
cat >"$root/tmp/run-until-stopped" <<'EOF'
#!/bin/sh
# run-until-stopped <log> <program> [arguments]: runs the program until /tmp/stop exists (three
# minutes at most), then ends it with SIGTERM; <log>.status gets its exit status.
log="$1"
shift
"$@" >"$log" 2>&1 &
program=$!
waited=0
while [ ! -e /tmp/stop ] && kill -0 "$program" 2>/dev/null && [ "$waited" -lt 1800 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
kill -TERM "$program" 2>/dev/null
wait "$program"
echo "$?" >"$log.status"
EOF
chmod 755 "$root/tmp/run-until-stopped"
start_window() {  # <log name> NAME=value...
  local name="$1" log="/home/player/logs/$1.log"
  shift
  rm -f "$root/tmp/stop"
  in_root "$@" /tmp/run-until-stopped "$log" "$bundle/slotwright2" >"$scratch/$name.out" 2>&1 &
  window_run=$!
  window_log="$root$log"
}
wait_for() {  # <file>: true once it exists, false when the window run ends first or after 60 s
  local tries
  for tries in $(seq 1 600); do
    [ -e "$1" ] && return 0
    kill -0 "$window_run" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
stop_window() {
  touch "$root/tmp/stop"
  wait "$window_run"
}

# Offscreen, portable: config.ini beside the editor names a game folder; the decoys are on
# LD_LIBRARY_PATH.
printf '[General]\nPath=/home/player/games/beside-the-editor/\n' >"$b/config.ini"
failed_before=$failed
start_window offscreen QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH=/decoy
game_found="$player_home/games/beside-the-editor/data/savedgames.ars"
check "the window starts offscreen and takes the game folder config.ini beside it names" wait_for "$game_found"
check "it is still running then" test ! -e "$window_log.status"
stop_window
check "SIGTERM ended it" test "$(cat "$window_log.status")" = 143
check "it wrote nothing into ~/.config, ~/.local or ~/.cache" \
  sh -c "! ls -d '$player_home/.config' '$player_home/.local' '$player_home/.cache' 2>/dev/null"
check "Qt loaded its plugins from the bundle without complaint" lacks -E "$qt_complaints" "$window_log"
[ "$failed" -ne "$failed_before" ] && sed 's/^/      window: /' "$window_log"

# On an X server, installed: no config.ini beside the editor, so the game folder comes from
# ~/.config/slotwright2/config.ini.
rm -f "$b/config.ini"
mkdir -p "$player_home/.config/slotwright2"
printf '[General]\nPath=/home/player/games/in-the-config-folder/\n' >"$player_home/.config/slotwright2/config.ini"
chown -R 1000:1000 "$player_home/.config"
display=""
exec {display_fd}>"$scratch/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
exec {display_fd}>&-
for _ in $(seq 1 300); do
  display="$(head -1 "$scratch/display")"
  [ -n "$display" ] && break
  sleep 0.1
done
if [ -z "$display" ]; then
  failed=$((failed + 1))
  echo "FAIL  starting Xvfb"
  cat "$scratch/xvfb.log"
else
  failed_before=$failed
  start_window x11 DISPLAY=":$display"
  check "on X11 the window takes the game folder of ~/.config/slotwright2/config.ini" \
    wait_for "$player_home/games/in-the-config-folder/data/savedgames.ars"
  windows=""
  for _ in $(seq 1 300); do
    windows="$(DISPLAY=":$display" xwininfo -root -tree 2>/dev/null)"
    grep -qF "\"Slotwright 2 v$version\"" <<<"$windows" && break
    sleep 0.1
  done
  check "the X server shows its main window, titled \"Slotwright 2 v$version\"" grep -qF "\"Slotwright 2 v$version\"" <<<"$windows"
  check "and no dialog asking for the game" lacks -F 'Carma2.exe' <<<"$windows"
  stop_window
  check "SIGTERM ended it" test "$(cat "$window_log.status")" = 143
  check "Qt's X11 platform loaded from the bundle without complaint" lacks -E "$qt_complaints" "$window_log"
  [ "$failed" -ne "$failed_before" ] && sed 's/^/      window: /' "$window_log"
fi

# Wayland, portable again, on a compositor without a screen (Weston's headless backend) run by
# the user 1000 with its socket in the root's /run/user/1000. The window's Wayland messages
# (WAYLAND_DEBUG) show it: a toplevel window with the title, configured by the compositor, drawn.
rm -rf "$player_home/.config" "$player_home/.cache"
printf '[General]\nPath=/home/player/games/on-wayland/\n' >"$b/config.ini"
chown 1000:1000 "$b/config.ini"
runtime="$root/run/user/1000"
mkdir -p "$runtime" && chown 1000:1000 "$runtime" && chmod 700 "$runtime"
setpriv --reuid=1000 --regid=1000 --clear-groups env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$scratch/weston.log" 2>&1 &
weston=$!
for _ in $(seq 1 300); do
  [ -S "$runtime/wayland-test" ] && break
  kill -0 "$weston" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$runtime/wayland-test" ]; then
  failed=$((failed + 1))
  echo "FAIL  starting Weston"
  cat "$scratch/weston.log"
else
  failed_before=$failed
  start_window wayland WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR=/run/user/1000 QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
  check "on Wayland the window takes the game folder config.ini beside it names" \
    wait_for "$player_home/games/on-wayland/data/savedgames.ars"
  shown() {  # the window's messages tell a titled toplevel, the compositor's configure and a drawn buffer
    grep -qE "xdg_toplevel@[0-9]+\.set_title\(\"Slotwright 2 v$version\"\)" "$window_log" &&
      grep -qE 'xdg_toplevel@[0-9]+\.configure\(' "$window_log" && grep -qE 'wl_surface@[0-9]+\.attach\(wl_buffer@' "$window_log"
  }
  for _ in $(seq 1 300); do
    shown && break
    kill -0 "$window_run" 2>/dev/null || break
    sleep 0.1
  done
  check "the compositor shows its main window, titled \"Slotwright 2 v$version\", drawn" shown
  check "it is still running then" test ! -e "$window_log.status"
  stop_window
  check "SIGTERM ended it" test "$(cat "$window_log.status")" = 143
  check "Qt's Wayland platform loaded from the bundle without complaint" lacks -E "$qt_complaints" "$window_log"
  [ "$failed" -ne "$failed_before" ] && grep -v '^\[' "$window_log" | sed 's/^/      window: /'
fi
rm -f "$b/config.ini"

# With a platform it cannot start, Qt names the platforms it has: the bundle's.
in_root QT_QPA_PLATFORM=none "$bundle/slotwright2" >"$scratch/platforms.log" 2>&1
check "Qt finds the bundle's platforms, and only those" \
  grep -qx 'Available platform plugins are: wayland-egl, offscreen, xcb, wayland.' "$scratch/platforms.log"

# --- the menu entry scripts, as the user
share="$player_home/.local/share"
entry="$share/applications/slotwright2.desktop"
mkdir -p "$share/applications" && echo "[Desktop Entry]" >"$share/applications/other.desktop"
chown -R 1000:1000 "$player_home/.local"
check "install-menu-entry runs as the user" in_root "$bundle/install-menu-entry"
check "the menu entry is valid" desktop-file-validate "$entry"
# The command the entry starts, with its escapes undone: the file's own first (\\ is one
# backslash), then the quoting's (inside double quotes, a backslash takes the next character).
exec_command="$(sed -n 's/^Exec=//p' "$entry" | awk '{
  unescaped = ""
  for (i = 1; i <= length($0); i++) {
    c = substr($0, i, 1)
    if (c == "\\") { i++; c = substr($0, i, 1); if (c == "s") c = " " }
    unescaped = unescaped c
  }
  command = ""; quoted = 0
  for (i = 1; i <= length(unescaped); i++) {
    c = substr(unescaped, i, 1)
    if (c == "\"") { quoted = !quoted; continue }
    if (c == "\\" && quoted) { i++; c = substr(unescaped, i, 1) }
    command = command c
  }
  print command
}')"
check "it starts the bundle's slotwright2, its path quoted" test "$exec_command" = "$bundle/slotwright2"
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  check "the icon $size is in ~/.local/share/icons" cmp "$b/share/icons/hicolor/$size/apps/slotwright2.png" \
    "$share/icons/hicolor/$size/apps/slotwright2.png"
done
check "the scalable icon is there too" test -s "$share/icons/hicolor/scalable/apps/slotwright2.svg"
check "remove-menu-entry runs as the user" in_root "$bundle/remove-menu-entry"
check "it takes out the entry and every icon" \
  test -z "$(find "$share" -name 'slotwright2*' -print)"
check "it leaves other entries alone" test -f "$share/applications/other.desktop"
cp "$share/applications/other.desktop" "$entry"
if in_root "$bundle/remove-menu-entry" >"$scratch/refused.log" 2>&1; then refused=no; else refused=yes; fi
check "it refuses to take out a slotwright2.desktop it did not make, and leaves it" \
  test "$refused" = yes -a -f "$entry"

echo "      $((SECONDS - started)) s in all"
report
