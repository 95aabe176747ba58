#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (into build-fuzz/, or
# $NEVRA_FUZZ_BUILD_DIR) and runs each for SECONDS (default 20) on
# $NEVRA_FUZZ_JOBS cores (default 4). Prints the executions per harness and
# exits non-zero when a harness found a crash, a broken invariant, a leak
# that full stacks do not put in fuzzylite, a memory blow-up or an input
# that runs out of time even when replayed on its own. The input that did
# it is in build-fuzz/findings/HARNESS/; the fuzzer's report and the input
# are printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="${NEVRA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${NEVRA_FUZZ_JOBS:-4}"
# AddressSanitizer makes the design importers' harnesses three to four times
# slower; a long run may leave it out (and replay its corpus with it after).
sanitizers="${NEVRA_FUZZ_SANITIZERS:-address,undefined,float-cast-overflow}"
# NEVRA_FUZZ_HARNESSES may name some of them, for a long run of those.
read -r -a harnesses <<<"${NEVRA_FUZZ_HARNESSES:-fuzzy_system_file knb_file read_write_read fis fcl fll}"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEVRA_FUZZ=ON -DNEVRA_BUILD_TESTS=OFF \
  -DNEVRA_BUILD_GUI=OFF -DNEVRA_BUILD_BENCH=OFF -DNEVRA_FUZZ_SANITIZERS="$sanitizers" >/dev/null
cmake --build "$build" -j "$jobs" --target nevra_fuzzers >/dev/null

replay() {
  local h="$1" input="$2"
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" "$build/tests/fuzz/fuzz_$h" \
    -timeout=10 -rss_limit_mb=2048 "$input" >/dev/null 2>&1
}

# A time-out measures the wall clock, which a busy or paused machine also
# stretches: one counts only when the input still runs out of time when it
# is replayed on its own.
timed_out_again() {
  local try
  for try in 1 2 3; do
    if replay "$@"; then return 1; fi
  done
  return 0
}

# fuzzylite's leaks are suppressed by its library's name in their stacks,
# but the quick unwinder used while fuzzing loses the stack in libraries
# built without frame pointers, fuzzylite among them: a leak counts only
# when a replay with full stacks still reports one. Crashes, broken
# invariants and memory blow-ups always count.
leaks_again() {
  ! ASAN_OPTIONS="fast_unwind_on_malloc=0:detect_leaks=1" replay "$@"
}

# What broke, for a log that is all one may see of the run: the fuzzer's
# report (the inner process's, with its stack) and the input, escaped.
show_finding() {
  local log="$1" input="$2"
  echo "fuzz: --- the fuzzer's report (from $log) ---"
  local report
  report="$(awk '/invariant broken|ERROR:|runtime error|Sanitizer|ALARM|out-of-memory/ { on = 1 } on' "$log")"
  [ -n "$report" ] || report="$(tail -30 "$log")"
  printf '%s\n' "$report" | head -50 | cut -c1-200 | cat -v
  if [ -n "$input" ]; then
    echo "fuzz: --- $(basename "$input"), $(stat -c %s "$input") bytes (the first 1000, escaped) ---"
    head -c 1000 "$input" | cat -v
    echo
  fi
}

status=0
for h in "${harnesses[@]}"; do
  corpus="$build/corpus/$h" findings="$build/findings/$h" log="$build/fuzz_$h.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  # New inputs go to the first directory only: the tree's corpus stays as
  # it is. fuzzylite's own leaks on malformed designs are suppressed
  # (lsan.supp). libFuzzer checks each input that leaves memory allocated
  # and keeps it as leak-*; the check at a job's end would only add an
  # empty input to the findings.
  fuzzer_status=0
  (cd "$findings" && LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:leak_check_at_exit=0" \
    "$build/tests/fuzz/fuzz_$h" -fork="$jobs" -max_total_time="$seconds" \
    -ignore_crashes=0 -ignore_timeouts=1 -ignore_ooms=0 -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -dict="$root/tests/fuzz/knowledge_base.dict" -artifact_prefix="$findings/" \
    "$corpus" "$root/tests/fuzz/corpus" "$root/tests/fuzz/regressions" >"$log" 2>&1) ||
    fuzzer_status=$?
  faults=() stalls=0 unwound=0
  for input in "$findings"/*; do
    [ -e "$input" ] || continue
    case "$(basename "$input")" in
      timeout-* | slow-unit-*)
        if timed_out_again "$h" "$input"; then faults+=("$input"); else stalls=$((stalls + 1)); fi ;;
      leak-*)
        if leaks_again "$h" "$input"; then faults+=("$input"); else unwound=$((unwound + 1)); fi ;;
      *) faults+=("$input") ;;
    esac
  done
  # A leak report stops the fuzzer with a failure status; one that full
  # stacks cleared explains it. Any other failure counts.
  failed=0
  [ "${#faults[@]}" = 0 ] || failed=1
  [ "$fuzzer_status" = 0 ] || [ "$unwound" -gt 0 ] || failed=1
  [ "$failed" = 0 ] || status=1
  execs="$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')"
  if [ "$failed" = 0 ]; then result="nothing found"; else result="FOUND A FAULT, see $log and $findings"; fi
  [ "$stalls" = 0 ] || result="$result ($stalls slow inputs that ran in time when replayed alone)"
  [ "$unwound" = 0 ] || result="$result ($unwound leak reports that a replay with full stacks did not repeat)"
  printf 'fuzz: %-18s %12s executions in %ss: %s\n' "$h" "${execs:-0}" "$seconds" "$result"
  if [ "$failed" = 1 ]; then show_finding "$log" "${faults[0]:-}"; fi
done
exit "$status"
