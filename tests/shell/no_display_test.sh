#!/usr/bin/env bash
# nevra --help and --version answer without a display; a wrong command
# line is refused with status 2; a display that cannot be opened ends with
# the fatal box's text and Qt's reason, status 1 (not an abort).
# Usage: no_display_test.sh NEVRA
set -uo pipefail
nevra="$1"
fail() { echo "no_display_test: $*" >&2; exit 1; }
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

out="$("${headless[@]}" "$nevra" --help)" || fail "--help exits with $?"
grep -q '^usage: nevra \[Qt options\] \[FILE\]' <<<"$out" || fail "--help prints: $out"
out="$("${headless[@]}" "$nevra" --version)" || fail "--version exits with $?"
[ "$out" = "nevra 1.02" ] || fail "--version prints: $out"

err="$(QT_QPA_PLATFORM=offscreen "$nevra" --bogus 2>&1 >/dev/null)"
status=$?
[ "$status" -eq 2 ] || fail "--bogus exits with $status"
grep -q 'nevra: unknown option --bogus' <<<"$err" || fail "--bogus says: $err"
for platform in no-such-platform xcb; do
  err="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" "$nevra" 2>&1 >/dev/null)"
  status=$?
  [ "$status" -eq 1 ] || fail "no display ($platform) exits with $status: $err"
  grep -qx 'nevra: Internal XVT Error: 4-17' <<<"$err" || fail "no display ($platform) says: $err"
  grep -q '^nevra: .*no Qt platform plugin could be initialized' <<<"$err" ||
    fail "no display ($platform) gives no reason: $err"
done
echo "no_display_test: ok"
