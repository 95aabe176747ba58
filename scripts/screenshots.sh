#!/usr/bin/env bash
# Remakes the pictures in docs/: builds NEVRA and runs it on the offscreen
# platform over examples/water_tank.nvb, saving a PNG of each main window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NEVRA_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "${NEVRA_JOBS:-$(nproc)}" --target nevra_screenshots
mkdir -p "$root/docs"
NEVRA_SCREENSHOT_DIR="$root/docs" QT_QPA_PLATFORM=offscreen "$build/tests/qt/nevra_screenshots"
ls "$root"/docs/*.png
