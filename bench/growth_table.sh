#!/usr/bin/env bash
# The growth table: every command of slotwright2-cli on savegames of 1,000, 10,000 and 100,000
# slots, each as a ratio to what the same file costs the system in the same run: one read of it
# (cat) and one durable write of it (dd conv=fsync); an export, which writes one record whatever
# the savegame's size, against the read and one durable write of one record (in the folder it
# exports to). A long career grows the savegame by one record a save, so the commands must stay
# near that floor. Prints one line per command and size,
# "ratio <command> at <n> slots = <x> (target: at most <y>)", with MISSED after a ratio past its
# target, and the peak memory of each command against twice the savegame plus 40 MB.
# The window's patch of one slot is measured at every size as well, against the same floor,
# when its program is given. Exits 1 when a target is missed.
#
# Usage: growth_table.sh CLI DEMO_GAME_TOOL TIMED_RUN [EDITOR_TO_FIRST_SLOT MINIMAL_WINDOW [EDITOR_PATCH]]
#   CLI                   the slotwright2-cli to measure
#   DEMO_GAME_TOOL        sw2_make_demo_game, which writes a game folder with a savegame
#   TIMED_RUN             sw2_timed_run, which times a run and takes its peak memory
#   EDITOR_TO_FIRST_SLOT  (optional) the window's start-up to slot 1, measured at 100,000 slots to the
#                         moment it says its first frame with slot 1 is drawn
#   MINIMAL_WINDOW        (optional) the smallest Qt window, its baseline
#   EDITOR_PATCH          (optional) the window's patch of slot 1 (bench/startup/editor_patch,
#                         or the Win32 window's bench/windows/editor_patch through the wrapper),
#                         which times its own patch: its process start is not counted, while
#                         its peak memory is that of the whole window process.
# SW2_GROWTH_SIZES (default "1000 10000 100000") and SW2_GROWTH_RUNS (default 9, the median is
# taken; the floors, which cost little, are run three times as often, show and export nine
# times) change the table's rows. SW2_GROWTH_WRAPPER (e.g. "wine") runs the command line through
# another program; its own start, measured in the same run as `CLI --version` through it, is
# then added to each floor and shown, so that the ratios compare the commands' work.
# SW2_GROWTH_PATH_PREFIX goes before every path the command line is given ("Z:" for Wine, whose
# drive Z: is the root of the file system).
set -euo pipefail

cli="$1"
demo_tool="$2"
timed_run="$3"
editor_start="${4:-}"
minimal_window="${5:-}"
editor_patch="${6:-}"
sizes="${SW2_GROWTH_SIZES:-1000 10000 100000}"
runs="${SW2_GROWTH_RUNS:-9}"
wrapper=()
[ -z "${SW2_GROWTH_WRAPPER:-}" ] || read -r -a wrapper <<<"$SW2_GROWTH_WRAPPER"

path_prefix="${SW2_GROWTH_PATH_PREFIX:-}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The wrapper may run the program as another user (Wine run by root runs it as nobody).
chmod 0777 "$scratch"
status=0

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One record of the demo game, repeated to `count` records in `file` (doubling, then cut).
"$demo_tool" "$scratch/demo" >/dev/null
savegame_of_demo="$(find "$scratch/demo" -iname savedgames.ars | head -1)"
head -c 808 "$savegame_of_demo" >"$scratch/record"
make_savegame() {
  local count="$1" file="$2"
  cp "$scratch/record" "$scratch/pile"
  while [ "$(stat -c %s "$scratch/pile")" -lt $((count * 808)) ]; do
    cat "$scratch/pile" "$scratch/pile" >"$scratch/pile2"
    mv "$scratch/pile2" "$scratch/pile"
  done
  head -c $((count * 808)) "$scratch/pile" >"$file"
  rm -f "$scratch/pile"
}

# Times `runs` runs of a command (seconds, the median) and keeps the largest peak memory (KB)
# in the file $scratch/peak, since the caller reads the time through a subshell. Before each
# run `prepare` (a function name or :) puts the game back as it was. With the array `in_turns`
# set, that command is timed too, right before each run, and its median printed after the
# command's: a floor timed in turns with the command meets the same moments of the machine.
time_runs() {
  local prepare="$1"
  shift
  local times=() turns=()
  peak_kb=0
  for _ in $(seq "$runs"); do
    if [ "${#in_turns[@]}" -gt 0 ]; then
      timed_or_fail "$scratch/turn" "${in_turns[@]}" || return 1
      turns+=("$(cut -d ' ' -f 1 "$scratch/turn")")
    fi
    "$prepare"
    timed_or_fail "$scratch/run" "$@" || return 1
    read_run
    times+=("$run_seconds")
  done
  echo "$peak_kb" >"$scratch/peak"
  printf '%s\n' "${times[@]}" | median
  [ "${#turns[@]}" -eq 0 ] || printf '%s\n' "${turns[@]}" | median
}
in_turns=()

# One run of a command through sw2_timed_run, its result in the file `result`; a failed run
# says what failed and gives 1.
timed_or_fail() {
  local result="$1"
  shift
  local status=0
  "$timed_run" "$result" "$@" >/dev/null 2>"$scratch/stderr" || status=$?
  [ "$status" -eq 0 ] && return 0
  echo "failed with status $status: $* ($(tail -2 "$scratch/stderr"))" >&2
  return 1
}

# Reads what sw2_timed_run wrote to $scratch/run: its seconds into `run_seconds`, its peak
# memory into the caller's `peak_kb` when it is the largest yet.
read_run() {
  local kb
  read -r run_seconds kb <"$scratch/run"
  [ "$kb" -le "$peak_kb" ] || peak_kb="$kb"
}

# Runs the window's patch `runs` times on the editor's folder $scratch (through the wrapper,
# if any), the game put back before each. The program prints the seconds of its patch on
# standard output, and the Qt one on standard error the seconds its window then took to look at
# its own write (for information). Prints both medians ("-" for no look measured) and keeps the
# largest peak memory (KB) of the whole process in $scratch/peak. A patch that failed or wrote
# nothing ends the table.
window_patch_runs() {
  local program="$1"
  local seconds=() looks=() value look
  peak_kb=0
  for _ in $(seq "$runs"); do
    reset_game
    QT_QPA_PLATFORM=offscreen "$timed_run" "$scratch/run" "${wrapper[@]}" "$program" \
      "$path_prefix$scratch" >"$scratch/stdout" 2>"$scratch/stderr" || {
      echo "failed: $program ($(grep -v XDG_RUNTIME_DIR "$scratch/stderr" | tail -2))" >&2
      return 1
    }
    value="$(head -1 "$scratch/stdout" | tr -d '\r')"
    [[ "$value" =~ ^[0-9]+\.[0-9]+$ ]] || {
      echo "failed: $program printed \"$value\", not its seconds" >&2
      return 1
    }
    seconds+=("$value")
    look="$(sed -n 's/^look at its own write: \([0-9.]*\)$/\1/p' "$scratch/stderr")"
    [ -z "$look" ] || looks+=("$look")
    read_run
  done
  echo "$peak_kb" >"$scratch/peak"
  printf '%s %s\n' "$(printf '%s\n' "${seconds[@]}" | median)" \
    "$( [ "${#looks[@]}" -eq 0 ] && echo - || printf '%s\n' "${looks[@]}" | median)"
}

# Prints a ratio line and fails the run when it misses its target.
report() {
  local what="$1" value="$2" floor="$3" target="$4" detail="$5"
  awk -v w="$what" -v v="$value" -v f="$floor" -v t="$target" -v d="$detail" 'BEGIN {
    r = v / f
    printf "ratio %s = %.2f (target: at most %s)%s   [%s]\n", w, r, t, (r <= t ? "" : " MISSED"), d
    exit(r <= t ? 0 : 1)
  }' || status=1
}

memory_report() {
  local what="$1" bytes="$2" peak_kb="${3:-$(cat "$scratch/peak")}"
  local limit_kb=$(((2 * bytes) / 1024 + 40 * 1024))
  local missed=""
  [ "$peak_kb" -le "$limit_kb" ] || { missed=" MISSED"; status=1; }
  printf 'memory %s = %d KB (target: at most %d KB, twice the savegame plus 40 MB)%s\n' \
    "$what" "$peak_kb" "$limit_kb" "$missed"
}

game="$scratch/game"
# The editor's setting for the window's programs: the game folder of the table (as a Windows
# path under the wrapper, the way the Windows editor writes it).
if [ -z "$path_prefix" ]; then
  printf '[General]\nPath=%s/\n' "$game" >"$scratch/config.ini"
else
  printf '[General]\r\nPath=%s\\\r\n' "$(printf '%s%s' "$path_prefix" "$game" | tr / '\\')" >"$scratch/config.ini"
fi
chmod 0666 "$scratch/config.ini"
for count in $sizes; do
  rm -rf "$game"
  mkdir -p "$game/data"
  chmod 0777 "$game" "$game/data"
  : >"$game/carma2.exe"
  make_savegame "$count" "$scratch/original"
  bytes="$(stat -c %s "$scratch/original")"
  exchange="$scratch/slot.sw2"
  cp "$scratch/record" "$exchange"
  chmod 0666 "$exchange"
  reset_game() {
    rm -f "$game"/data/savedgames.ars*
    cp "$scratch/original" "$game/data/savedgames.ars"
    chmod 0666 "$game/data/savedgames.ars"
    sync -f "$game/data/savedgames.ars"
  }
  # An import adds a record: it starts from one record fewer, so that it ends with `count`
  # (a savegame of the most slots the program reads takes no import).
  head -c $(((count - 1) * 808)) "$scratch/original" >"$scratch/original-for-import"
  reset_game_for_import() {
    rm -f "$game"/data/savedgames.ars*
    cp "$scratch/original-for-import" "$game/data/savedgames.ars"
    chmod 0666 "$game/data/savedgames.ars"
    sync -f "$game/data/savedgames.ars"
  }
  reset_game
  # A floor of a few milliseconds swings with the machine's load: its median is taken over more runs.
  read_seconds="$(runs=$((3 * runs)) time_runs : cat "$game/data/savedgames.ars")"
  write_seconds="$(runs=$((3 * runs)) time_runs : dd if="$game/data/savedgames.ars" of="$scratch/durable" bs=1M conv=fsync status=none)"
  # An export writes one record durably, whatever the savegame's size.
  record_write_seconds="$(runs=$((3 * runs)) time_runs : dd if="$scratch/record" of="$scratch/durable" bs=808 conv=fsync status=none)"
  rm -f "$scratch/durable"
  start_seconds=0
  [ "${#wrapper[@]}" -eq 0 ] || start_seconds="$(runs=$((3 * runs)) time_runs : "${wrapper[@]}" "$cli" --version)"
  floor="$(awk -v r="$read_seconds" -v w="$write_seconds" -v s="$start_seconds" 'BEGIN { printf "%.6f", r + w + s }')"
  read_floor="$(awk -v r="$read_seconds" -v s="$start_seconds" 'BEGIN { printf "%.6f", r + s }')"
  export_floor="$(awk -v r="$read_seconds" -v w="$record_write_seconds" -v s="$start_seconds" 'BEGIN { printf "%.6f", r + w + s }')"
  printf '== %d slots (%d bytes): one read %.1f ms, one durable write %.1f ms, one durable write of a record %.1f ms' \
    "$count" "$bytes" "$(awk -v s="$read_seconds" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$write_seconds" 'BEGIN { print s * 1000 }')" "$(awk -v s="$record_write_seconds" 'BEGIN { print s * 1000 }')"
  [ "${#wrapper[@]}" -eq 0 ] || printf ', the start of %s %.1f ms (added to each floor)' "${wrapper[*]}" \
    "$(awk -v s="$start_seconds" 'BEGIN { print s * 1000 }')"
  printf '\n'
  middle=$(((count + 1) / 2))
  run_cli=("${wrapper[@]}" "$cli" --game "$path_prefix$game")
  for command in set import delete show export list; do
    prepare=reset_game
    case "$command" in
      set) args=(set "$middle" money=12345) target=2 base="$floor" basis="read + durable write" ;;
      import) args=(import "$path_prefix$exchange") target=2 base="$floor" basis="read + durable write" prepare=reset_game_for_import ;;
      delete) args=(delete "$middle") target=2 base="$floor" basis="read + durable write" ;;
      show) args=(show "$middle") target=1 base="$read_floor" basis="read" ;;
      export) args=(export "$middle" "$path_prefix$scratch/out.sw2") target=1 base="$export_floor" basis="read + durable write of a record" ;;
      list) args=(list) target=3 base="$floor" basis="read + durable write" ;;
    esac
    if [ "$command" = show ] || [ "$command" = export ]; then
      # Held to the read alone, of a few milliseconds: the part of their floor that swings most
      # (the read, or the wrapper's start where there is one) is timed in turns with them, three
      # times as often as the floors: on a small savegame the command and the read are each
      # little more than the start of a process, and only the median of many runs tells their
      # difference from the machine's moments. They leave the savegame as it is, so the game is
      # put back once, not before each run: a run right after the file system was flushed for
      # the copy would meet its writing, which the floor timed in turns never meets.
      reset_game
      prepare=:
      read -r -d '' seconds turn_seconds < <(
        if [ "${#wrapper[@]}" -eq 0 ]; then in_turns=(cat "$game/data/savedgames.ars"); else in_turns=("${wrapper[@]}" "$cli" --version); fi
        runs=$((9 * runs)) time_runs "$prepare" "${run_cli[@]}" "${args[@]}"
      ) || true
      [ -n "$turn_seconds" ] || exit 1  # the command failed, and said so
      replaced="$read_seconds"
      [ "${#wrapper[@]}" -eq 0 ] || replaced="$start_seconds"
      base="$(awk -v b="$base" -v r="$replaced" -v t="$turn_seconds" 'BEGIN { printf "%.6f", b - r + t }')"
    else
      seconds="$(time_runs "$prepare" "${run_cli[@]}" "${args[@]}")"
    fi
    report "$command at $count slots / $basis" "$seconds" "$base" "$target" \
      "$(awk -v s="$seconds" 'BEGIN { printf "%.1f ms", s * 1000 }')"
    memory_report "$command at $count slots" "$bytes"
  done
  # The window's patch times itself, so its floor is the file's own, without the wrapper's start.
  if [ -n "$editor_patch" ]; then
    patch_result="$(window_patch_runs "$editor_patch")"  # a failed run ends the table here
    read -r patch_seconds look_seconds <<<"$patch_result"
    patch_floor="$(awk -v r="$read_seconds" -v w="$write_seconds" 'BEGIN { printf "%.6f", r + w }')"
    report "window patch at $count slots / read + durable write" "$patch_seconds" "$patch_floor" 2 \
      "$(awk -v s="$patch_seconds" -v l="$look_seconds" 'BEGIN {
        printf "%.1f ms%s", s * 1000, (l == "-" ? "" : sprintf("; then its look at its own write %.1f ms", l * 1000)) }')"
    memory_report "window patch at $count slots (the whole window process: start-up, slot 1 and the patch)" "$bytes"
  fi
done

# Times `runs` runs of a start-up probe (prepared by `prepare`) to the byte it writes on
# SW2_READY_FD once its window has drawn what it shows (bench/startup/ready_after_frame.h):
# what its process's end costs afterwards (the system tearing down the watch on the savegame's
# folder) is no start-up.
# Keeps the largest peak memory of the whole process in $scratch/peak, as time_runs does.
ready_runs() {
  local prepare="$1"
  shift
  local times=() start end ready="$scratch/ready"
  peak_kb=0
  rm -f "$ready"
  mkfifo "$ready"
  for _ in $(seq "$runs"); do
    "$prepare"
    start=$EPOCHREALTIME
    SW2_READY_FD=3 QT_QPA_PLATFORM=offscreen "$timed_run" "$scratch/run" "$@" \
      3>"$ready" >/dev/null 2>"$scratch/stderr" &
    if ! read -r -N 1 _ <"$ready"; then
      wait || true
      echo "failed: $* said nothing ($(grep -v XDG_RUNTIME_DIR "$scratch/stderr" | tail -2))" >&2
      return 1
    fi
    end=$EPOCHREALTIME
    wait
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
    read_run  # its memory: its seconds go on to the process's end
  done
  echo "$peak_kb" >"$scratch/peak"
  printf '%s\n' "${times[@]}" | median
}

# The window's start-up at the largest size, against the smallest Qt window plus two reads.
if [ -n "$editor_start" ] && [ -n "$minimal_window" ]; then
  reset_game
  editor_seconds="$(ready_runs reset_game "$editor_start" "$scratch")"
  editor_kb="$(cat "$scratch/peak")"
  minimal_seconds="$(ready_runs : "$minimal_window")"
  minimal_kb="$(cat "$scratch/peak")"
  allowed="$(awk -v m="$minimal_seconds" -v r="$read_seconds" 'BEGIN { printf "%.6f", m + 2 * r }')"
  report "window start-up at $count slots / (minimal window + 2 reads)" "$editor_seconds" "$allowed" 1 \
    "$(awk -v e="$editor_seconds" -v m="$minimal_seconds" 'BEGIN { printf "%.1f ms against %.1f ms", e * 1000, m * 1000 }')"
  memory_report "window start-up at $count slots (minimal window: $minimal_kb KB)" "$bytes" "$editor_kb"
fi
exit "$status"
