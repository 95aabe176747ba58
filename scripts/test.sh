#!/usr/bin/env bash
# Sets up, checks the formatting and that includes point down the layers,
# builds everything (warnings are errors),
# runs clang-tidy and every test, then the same tests under AddressSanitizer
# and UBSan, then fuzzes each reader for 20 seconds (NEVRA_FUZZ_SECONDS; 0
# skips it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/format.sh" --check
"$root/scripts/check_layers.sh"
build="${NEVRA_BUILD_DIR:-$root/build}"
NEVRA_BUILD_DIR="$build" "$root/scripts/build.sh" -DNEVRA_WERROR=ON
NEVRA_BUILD_DIR="$build" "$root/scripts/tidy.sh"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${NEVRA_JOBS:-$(nproc)}")
if [ "${NEVRA_SKIP_SANITIZE:-0}" != 1 ]; then
  NEVRA_BUILD_DIR="$build-asan" "$root/scripts/build.sh" -DNEVRA_WERROR=ON -DNEVRA_SANITIZE=ON \
    -DNEVRA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  (cd "$build-asan" && LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${NEVRA_JOBS:-$(nproc)}")
fi
if [ "${NEVRA_FUZZ_SECONDS:-20}" != 0 ]; then
  "$root/scripts/fuzz.sh" "${NEVRA_FUZZ_SECONDS:-20}"
fi
