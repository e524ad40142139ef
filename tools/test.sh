#!/bin/bash
# Fresh Debian 12 machine to a full test run of both architectures: set-up, build, then
# every test under Wine, the 32-bit build in its prefix and the 64-bit build in its own,
# on a virtual X display of the run's own (the window tests drive real windows).
# Arguments go to both ctest runs; the run fails when either does.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
presets=(win32 win64)
"$ROOT/tools/setup.sh" "${presets[@]}"
source "$ROOT/tools/wine-env.sh"
unset DISPLAY
for preset in "${presets[@]}"; do
  wine_use "$preset"
  wine_session_start
done
"$ROOT/tools/build.sh" "${presets[@]}"
cd "$ROOT"
failed=()
for preset in "${presets[@]}"; do
  echo "== tests of the $preset preset"
  ctest --preset "$preset" "$@" || failed+=("$preset")
done
if ((${#failed[@]})); then
  echo "test: failures in ${failed[*]}" >&2
  exit 1
fi
echo "test: win32 and win64 passed"
