#!/usr/bin/env bash
# Configures and builds NEVRA into build/ (or $NEVRA_BUILD_DIR). Extra
# arguments go to cmake's configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NEVRA_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "${NEVRA_JOBS:-$(nproc)}"
