#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy (bug-prone patterns, needless copies)
# over the program's sources, using the compile commands of a configured
# build (build/, or $NEVRA_BUILD_DIR). Fails on any finding.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NEVRA_BUILD_DIR:-$root/build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; build first with scripts/build.sh" >&2
  exit 1
fi
folders='kb|inference|files|codegen|interop|simulation|resources|toolkit|editors|views|shell|qt|cli'
# The build is g++'s: clang need not know its pragmas and warning options.
run-clang-tidy -p "$build" -quiet -j "${NEVRA_JOBS:-$(nproc)}" \
  -extra-arg=-Wno-unknown-pragmas -extra-arg=-Wno-unknown-warning-option "^$root/($folders)/" \
  >"$build/tidy.log" 2>&1 || {
  sed "s/\x1b\[[0-9;]*m//g" "$build/tidy.log" | grep -E "error:|warning:" | sort -u >&2
  echo "tidy: findings above (whole log: $build/tidy.log)" >&2
  exit 1
}
