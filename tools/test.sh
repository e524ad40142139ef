#!/bin/bash
# Fresh Debian 12 machine to a full test run: set-up, build, every test under Wine, on a
# virtual X display of the run's own (the window tests drive real windows).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/setup.sh"
source "$ROOT/tools/wine-env.sh"
unset DISPLAY
wine_session_start
"$ROOT/tools/build.sh"
cd "$ROOT"
ctest --preset win32 "$@"
