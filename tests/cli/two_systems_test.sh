#!/usr/bin/env bash
# The Linux and the Windows command line (under Wine) changing one savegame at once, each in a
# loop of `set`s on slots of its own, while a stand-in game appends a record every few
# milliseconds. Afterwards every change reported done is in the savegame, every change
# reported failed is not, and every game save is there exactly once.
#
#   two_systems_test.sh <wine-run> <wine folder> <slotwright2-cli.exe> <sw2_game_saves.exe> <source folder>
#
# The Linux program is the one the Linux leg built (${SW2_BUILD_DIR:-<source>/build}); without
# it the test is skipped (exit 77) and says so.
set -euo pipefail
wine_run="$1" wine_folder="$2" windows_cli="$3" game_saves="$4" root="$5"
build="${SW2_BUILD_DIR:-$root/build}"
linux_cli="$(find "$build" -name slotwright2-cli -type f -perm -u+x 2>/dev/null | head -1)"
if [ -z "$linux_cli" ]; then
  echo "SKIPPED: no Linux slotwright2-cli under $build (the Linux leg builds it)"
  exit 77
fi

scratch="$(mktemp -d /tmp/sw2-two-systems.XXXXXX)"
trap 'touch "$scratch/stop" 2>/dev/null; wait; rm -rf "$scratch"' EXIT
chmod 777 "$scratch"
game="$scratch/game"
save="$game/data/savedgames.ars"
mkdir -p "$game/data"
slots=300
half=$((slots / 2))
head -c 808 /dev/zero >"$scratch/blank"
for _ in $(seq "$slots"); do cat "$scratch/blank"; done >"$save"

# The programs run as the user Wine runs as (nobody when the tests run as root).
"$wine_run" "$wine_folder" "$windows_cli" --version >/dev/null
as_user=()
if [ "$(cat "$wine_folder/runs-as")" = nobody ] && [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown -R 65534:65534 "$game"
fi
windows_game="Z:${game//\//\\}"

# The game, under Wine as a player runs it: a record in one write every few milliseconds.
windows_scratch="Z:${scratch//\//\\}"
"$wine_run" "$wine_folder" "$game_saves" "$windows_game\\data\\savedgames.ars" "$windows_scratch\\stop" \
  "$windows_scratch\\saves" &
game_pid=$!
for _ in $(seq 600); do [ -s "$scratch/saves" ] && break; sleep 0.1; done
[ -s "$scratch/saves" ] || { echo "FAIL: the game stand-in did not start"; exit 1; }

# One side: `set <slot> money=<value>` on its slots for at most `seconds`, one line per run
# ("done <slot> <value>" or "failed <slot> <value>: <message>").
run_side() {
  local side="$1" first="$2" value_base="$3" seconds="$4"
  shift 4
  local end=$((SECONDS + seconds)) slot="$first"
  while [ "$SECONDS" -lt "$end" ] && [ "$slot" -lt $((first + half)) ]; do
    local value=$((value_base + slot))
    local message
    if message="$("$@" set "$slot" "money=$value" 2>&1)"; then
      echo "done $slot $value"
    else
      echo "failed $slot $value: $(echo "$message" | tr '\n' ' ')"
    fi
    slot=$((slot + 1))
  done >"$scratch/$side"
}
run_side linux 1 100000 15 "${as_user[@]}" "$linux_cli" --game "$game" &
linux_pid=$!
run_side windows $((half + 1)) 200000 15 "$wine_run" "$wine_folder" "$windows_cli" --game "$windows_game" &
windows_pid=$!
wait "$linux_pid" "$windows_pid"
touch "$scratch/stop"
game_status=0
wait "$game_pid" || game_status=$?
saves="$(cat "$scratch/saves" 2>/dev/null || echo 0)"

# The savegame as the Linux program lists it, as "<slot> <player or -> <money>".
"$linux_cli" --game "$game" list | awk '{ if ($2 ~ /^-?[0-9]+$/) print $1, "-", $2; else print $1, $2, $3 }' \
  >"$scratch/listed"
count="$(wc -l <"$scratch/listed")"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ "$game_status" -eq 0 ] || fail "the game stand-in could not save (status $game_status)"
[ "$count" -eq $((slots + saves)) ] || fail "$count slots, expected $slots + $saves game saves"
declare -A money
while read -r slot value; do money[$slot]="$value"; done < <(awk '{ print $1, $3 }' "$scratch/listed")
done_count=0
failed_count=0
for side in linux windows; do
  while read -r outcome slot value rest; do
    if [ "$outcome" = done ]; then
      done_count=$((done_count + 1))
      [ "${money[$slot]:-}" = "$value" ] || fail "$side: slot $slot was reported set to $value but holds ${money[$slot]:-nothing}"
    else
      failed_count=$((failed_count + 1))
      echo "$side: $slot $value $rest"
      [ "${money[$slot]:-}" = 0 ] || fail "$side: slot $slot was reported not set but holds ${money[$slot]:-nothing}"
    fi
  done <"$scratch/$side"
done
# Every game save once, after the slots the test made.
seen="$(awk -v from="$slots" '$1 > from { print $2 }' "$scratch/listed" | sort | uniq -c | awk '$1 != 1' | wc -l)"
[ "$seen" -eq 0 ] || fail "$seen game saves are there more than once"
for k in $(seq "$saves"); do
  grep -q " G$k " "$scratch/listed" || fail "game save G$k is missing"
done
linux_done="$(grep -c '^done' "$scratch/linux" || true)"
windows_done="$(grep -c '^done' "$scratch/windows" || true)"
echo "changes reported done: $linux_done by Linux, $windows_done by Windows; $failed_count failed; $saves game saves; $failures faults"
[ "$linux_done" -gt 0 ] && [ "$windows_done" -gt 0 ] || fail "a side made no change at all"
[ "$failures" -eq 0 ]
