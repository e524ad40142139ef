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
# Both builds are always built; only the tests of a build whose programs can run here
# are run, and a machine without 32-bit programs also leaves out the 64-bit tests that
# start the 32-bit build's programs (label needs_32bit_programs). Both are said loudly.
tested=()
for preset in "${presets[@]}"; do
  if wine_preset_runs "$preset"; then
    tested+=("$preset")
    wine_use "$preset"
    wine_session_start
  fi
done
"$ROOT/tools/build.sh" "${presets[@]}"
cd "$ROOT"
excluded=()
wine_preset_runs win32 || excluded=(-LE needs_32bit_programs)
failed=()
for preset in "${presets[@]}"; do
  if ! wine_preset_runs "$preset"; then
    echo "== tests of the $preset preset NOT RUN: $(wine_preset_reason "$preset") (built only)"
    continue
  fi
  echo "== tests of the $preset preset"
  ((${#excluded[@]})) && echo "   (without the tests labelled needs_32bit_programs: $(wine_preset_reason win32))"
  ctest --preset "$preset" "${excluded[@]}" "$@" || failed+=("$preset")
done
if ((${#failed[@]})); then
  echo "test: failures in ${failed[*]}" >&2
  exit 1
fi
echo "test: ${tested[*]} passed"
[ "${#tested[@]}" -eq "${#presets[@]}" ] || echo "test: ${presets[*]} built; the tests of the others were not run on this machine" >&2
