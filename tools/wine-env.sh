# Sourced by the tools: one Wine prefix per checkout, quiet Wine.
# shellcheck shell=bash
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH="${WINEARCH:-win32}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Keeps one Wine server up for the run, so that each Wine process starts fast, and
# stops it by its own means when the caller exits. Without an X display (DISPLAY unset)
# the run gets a virtual one of its own, on a free display number, for the programs'
# top-level windows; it is stopped at the exit as well.
wine_session_start() {
  ROVEZO_XVFB_PID=""
  if [ -z "${DISPLAY:-}" ]; then
    local number display
    number="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ac 3>"$number" >/dev/null 2>&1 &
    ROVEZO_XVFB_PID=$!
    for _ in $(seq 1 100); do
      [ -s "$number" ] && break
      sleep 0.1
    done
    display="$(head -n1 "$number")"
    rm -f "$number"
    [ -n "$display" ] || { echo "wine-env: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$display"
  fi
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
  trap 'wineserver -k >/dev/null 2>&1 || true; [ -z "$ROVEZO_XVFB_PID" ] || kill "$ROVEZO_XVFB_PID" 2>/dev/null || true' EXIT
}
