#!/bin/bash
# Fresh Debian 12 machine to the library's main job: set-up, build, then the demo.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/setup.sh"
source "$ROOT/tools/wine-env.sh"
wine_session_start
"$ROOT/tools/build.sh" >/dev/null
cd "$ROOT/build/install/bin"
wine SampleApp.exe "$@"
