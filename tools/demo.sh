#!/bin/bash
# Fresh Debian 12 machine to the library's main job: set-up, build, then the demo, which
# plays the bundled scenario through the connection manager and prints the road of each
# change. Arguments go to the demo (Demo.exe /? lists them). With --at first, the phone
# simulator serves the bundled N970 on COM3 and the demo plays the AT scenario, in which
# the connection manager probes the port and the agents load the phone over it.
# The 32-bit build runs; ROVEZO_PRESET=win64 runs the 64-bit one in its own prefix, as does
# a machine that cannot run 32-bit programs.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
preset="${ROVEZO_PRESET:-win32}"
"$ROOT/tools/setup.sh" "$preset"
source "$ROOT/tools/wine-env.sh"
if ! wine_preset_runs "$preset"; then
  echo "demo: $(wine_preset_reason "$preset"); the win64 build runs instead" >&2
  preset=win64
  "$ROOT/tools/setup.sh" "$preset"
fi
wine_use "$preset"
wine_session_start
"$ROOT/tools/build.sh" "$preset" >/dev/null
cd "$ROVEZO_INSTALL/bin"
if [ "${1:-}" = --at ]; then
  shift
  export PHONESIM_EXE="$ROVEZO_INSTALL/bin/PhoneSimulator.exe"
  trap '"$ROOT/tools/phone-port.sh" stop 3; wine_session_stop' EXIT
  "$ROOT/tools/phone-port.sh" start 3 DemoData/n970.phone /MAKER:DREXLIN /MODEL:N970 /SN:356938035643809
  set -- '/SCENARIO:DemoData\at-scenario.txt' "$@"
fi
wine Demo.exe "$@"
