#!/bin/bash
# Configures and builds the win32 preset and installs it into build/install.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
cmake --preset win32 >/dev/null
cmake --build --preset win32
cmake --install build/win32 >/dev/null
