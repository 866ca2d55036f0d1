# The tally the package tests keep, sourced by each of them: `check <what> <command...>` runs
# the command and reports it as passed or failed with its output; `report` prints the tally and
# fails when any check did.
passed=0
failed=0
check() {
  local what="$1"
  shift
  if output="$("$@" 2>&1)"; then
    passed=$((passed + 1))
    echo "ok    $what"
  else
    failed=$((failed + 1))
    echo "FAIL  $what"
    [ -n "$output" ] && printf '%s\n' "$output" | sed 's/^/      /'
  fi
}
report() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
