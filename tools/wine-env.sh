# Sourced by the tools: one Wine prefix per checkout, quiet Wine.
# shellcheck shell=bash
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH="${WINEARCH:-win32}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Keeps one Wine server up for the run, so that each Wine process starts fast,
# and stops it by its own means when the caller exits.
wine_session_start() {
  wineserver -p
  # The first Wine call starts background processes that hold the output pipe open.
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
}
