#!/usr/bin/env bash
# What a screen reader meets: the editor on a private X server with its own D-Bus session and
# accessibility bus, read through AT-SPI (pyatspi). Every control that takes the keyboard focus
# has a name, or for an editable combo box (whose name is its text) a label it is labelled by.
# Usage: screen_reader_test.sh BUILD_DIR. Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
build="$1"
editor="$build/src/window/slotwright2"
python=/usr/bin/python3
for tool in Xvfb dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/setup)"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed (scripts/setup)"; exit 77; }
[ -x "$editor" ] || { echo "no editor at $editor"; exit 1; }

scratch="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A game folder with three slots, and the editor's settings pointing at it.
mkdir -p "$scratch/game/data" "$scratch/home/.config/slotwright2"
: > "$scratch/game/carma2.exe"
head -c $((808 * 3)) /dev/zero > "$scratch/game/data/savedgames.ars"
printf '[General]\nPath=%s/game/\n' "$scratch" > "$scratch/home/.config/slotwright2/config.ini"

# A private X server on a free display number.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 30 -u "$displayfd" number || { echo "Xvfb did not start"; cat "$scratch/xvfb.log"; exit 1; }

cat > "$scratch/read.py" <<'PY'
import sys, time
import pyatspi

def find_app(deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and "slotwright2" in app.name.lower():
                return app
        time.sleep(0.2)
    return None

def walk(node, found):
    for child in node:
        if child is None:
            continue
        found.append(child)
        walk(child, found)

def label_of(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                if target is not None and target.name.strip():
                    return target.name.strip()
    return ""

deadline = time.time() + 60
app = find_app(deadline)
if app is None:
    print("the editor never showed on the accessibility bus")
    sys.exit(1)
# The window is read once its slot list has rows (the start has run).
while True:
    nodes = []
    walk(app, nodes)
    focusable = [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSABLE)
                 and n.getState().contains(pyatspi.STATE_SHOWING)]
    if len(focusable) >= 14 or time.time() > deadline:
        break
    time.sleep(0.3)
unnamed = []
for node in focusable:
    name = node.name.strip()
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        name = label_of(node) or name
    # A list item or table cell is named by its text; the controls are what matter here.
    if node.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL):
        continue
    if not name:
        unnamed.append("%s (%s)" % (node.getRoleName(), node.description))
print("%d focusable controls read" % len(focusable))
if len(focusable) < 14:
    print("too few focusable controls: the window was not read")
    sys.exit(1)
if unnamed:
    print("without a name: " + ", ".join(unnamed))
    sys.exit(1)
PY

export DISPLAY=":$number" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" XDG_RUNTIME_DIR="$scratch" \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 GTK_A11Y=atspi
# Not exec'd: the trap above must still end the X server and remove the scratch folder.
status=0
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$0/atspi.log" 2>&1 &
  launcher=$!
  "$1" >"$0/editor.log" 2>&1 &
  editor=$!
  status=0
  "$2" "$0/read.py" || status=$?
  kill "$editor" "$launcher" 2>/dev/null || true
  [ $status -eq 0 ] || { echo "--- editor:"; cat "$0/editor.log"; }
  exit $status
' "$scratch" "$editor" "$python" || status=$?
exit "$status"
