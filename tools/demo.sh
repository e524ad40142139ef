#!/bin/bash
# Fresh Debian 12 machine to the library's main job: set-up, build, then the demo, which
# plays the bundled scenario through the connection manager and prints the road of each
# change. Arguments go to the demo (Demo.exe /? lists them).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/setup.sh"
source "$ROOT/tools/wine-env.sh"
wine_session_start
"$ROOT/tools/build.sh" >/dev/null
cd "$ROOT/build/install/bin"
wine Demo.exe "$@"
