#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (into build-fuzz/, or
# $NEVRA_FUZZ_BUILD_DIR) and runs each for SECONDS (default 20) on
# $NEVRA_FUZZ_JOBS cores (default 4). Prints the executions per harness and
# exits non-zero when a harness found a crash, a broken invariant, a
# timeout or a memory blow-up; the input that did it is in
# build-fuzz/findings/HARNESS/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="${NEVRA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${NEVRA_FUZZ_JOBS:-4}"
# AddressSanitizer makes the design importers' harnesses three to four times
# slower; a long run may leave it out (and replay its corpus with it after).
sanitizers="${NEVRA_FUZZ_SANITIZERS:-address,undefined,float-cast-overflow}"
harnesses=(fuzzy_system_file knb_file read_write_read fis fcl fll)

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEVRA_FUZZ=ON -DNEVRA_BUILD_TESTS=OFF \
  -DNEVRA_BUILD_GUI=OFF -DNEVRA_BUILD_BENCH=OFF -DNEVRA_FUZZ_SANITIZERS="$sanitizers" >/dev/null
cmake --build "$build" -j "$jobs" --target nevra_fuzzers >/dev/null

status=0
for h in "${harnesses[@]}"; do
  corpus="$build/corpus/$h" findings="$build/findings/$h" log="$build/fuzz_$h.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  found=0
  # New inputs go to the first directory only: the tree's corpus stays as
  # it is. Timeouts and memory blow-ups count as findings.
  # fuzzylite's own leaks on malformed designs are suppressed (lsan.supp).
  if ! (cd "$findings" && LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
      "$build/tests/fuzz/fuzz_$h" -fork="$jobs" -max_total_time="$seconds" \
      -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -timeout=10 -rss_limit_mb=2048 \
      -max_len=16384 -dict="$root/tests/fuzz/knowledge_base.dict" -artifact_prefix="$findings/" \
      "$corpus" "$root/tests/fuzz/corpus" "$root/tests/fuzz/regressions" >"$log" 2>&1); then
    found=1
  fi
  if ls "$findings" | grep -q .; then found=1; fi
  [ "$found" = 0 ] || status=1
  execs="$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')"
  if [ "$found" = 0 ]; then result="nothing found"; else result="FOUND A FAULT, see $log and $findings"; fi
  printf 'fuzz: %-18s %12s executions in %ss: %s\n' "$h" "${execs:-0}" "$seconds" "$result"
done
exit "$status"
