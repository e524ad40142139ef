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
  # Wine's desktop process inherits the output of the program that starts it, and
  # CTest waits for a test's output to close. A program waiting on a pipe that never
  # ends starts the desktop with output going nowhere and keeps it up for the run.
  local hold
  hold="$(mktemp -u)"
  mkfifo "$hold"
  exec 3<>"$hold"
  rm -f "$hold"
  wine cmd /c "set /p x=" <&3 >/dev/null 2>&1 &
  exec 3>&-
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
}
