#!/usr/bin/env bash
# Sets up, builds and starts NEVRA.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "nevra: no display found; run it under a virtual one: xvfb-run -a $root/build/nevra" >&2
  exit 1
fi
exec "${NEVRA_BUILD_DIR:-$root/build}/nevra" "$@"
