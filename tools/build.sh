#!/bin/bash
# Configures, builds and installs each preset named (default: win32), win32 into
# build/install and win64 into build/install64.
# Usage: tools/build.sh [win32] [win64]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
for preset in "${@:-win32}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  cmake --install "build/$preset" >/dev/null
done
