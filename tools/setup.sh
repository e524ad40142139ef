#!/bin/bash
# Installs what the build and the tests of both presets need on Debian 12 and prepares
# the Wine prefix of each preset named (default: win32).
# Usage: tools/setup.sh [win32] [win64]
# Safe to run again: installed packages and an existing prefix are kept.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

# fonts-wine: Wine's own fonts, without which a fresh machine's windows draw no text.
packages=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          cmake make wine wine32:i386 wine64 xvfb xauth sqlite3 curl ca-certificates xz-utils file imagemagick
          googletest clang-format shellcheck nsis doxygen graphviz python3 zip unzip socat gammu fonts-wine)
# npm fetches SQLite's package; an npm that came with another Node.js install is kept.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  if ! dpkg --print-foreign-architectures | grep -qx i386; then $SUDO dpkg --add-architecture i386; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# shellcheck source=tools/wine-env.sh
source "$ROOT/tools/wine-env.sh"
for preset in "${@:-win32}"; do
  if ! wine_preset_runs "$preset"; then
    echo "setup: no Wine prefix for $preset: $(wine_preset_reason "$preset")" >&2
    continue
  fi
  wine_use "$preset"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
done
