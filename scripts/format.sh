#!/usr/bin/env bash
# Formats every C++ source of the tree with .clang-format; with --check,
# changes nothing and fails when a file differs from its formatted form.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  if ! clang-format --dry-run -Werror "${sources[@]}" 2>/tmp/nevra-format.$$; then
    grep -E '^[^ ]+:[0-9]+:[0-9]+: error' /tmp/nevra-format.$$ | cut -d: -f1 | sort -u >&2
    rm -f /tmp/nevra-format.$$
    echo "format: these files differ from .clang-format; fix them with scripts/format.sh" >&2
    exit 1
  fi
  rm -f /tmp/nevra-format.$$
else
  clang-format -i "${sources[@]}"
fi
