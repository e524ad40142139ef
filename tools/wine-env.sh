# Sourced by the tools: one Wine prefix per checkout and preset, quiet Wine.
# The win32 preset's prefix is set up at once, unless WINEPREFIX is set already (a tool
# run from another keeps its caller's); `wine_use win64` switches to the other.
# shellcheck shell=bash
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Some kernels run 64-bit user code only (no 32-bit emulation): there the 32-bit Wine
# loader cannot start, 32-bit Windows programs cannot run, and the 64-bit loader is used
# directly (tools/wine64-only puts it first on the PATH).
ROVEZO_RUNS_32BIT=1
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  ROVEZO_RUNS_32BIT=0
  case ":$PATH:" in
    *":$ROOT/tools/wine64-only:"*) ;;
    *) export PATH="$ROOT/tools/wine64-only:$PATH" ;;
  esac
fi

# Whether this machine can run the programs of a preset (the win32 preset's need the
# kernel's 32-bit emulation).
wine_preset_runs() {
  [ "$1" != win32 ] || ((ROVEZO_RUNS_32BIT))
}

# Why a preset's programs cannot run here, for the tools' messages.
wine_preset_reason() {
  echo "this machine's kernel runs 64-bit user code only (no 32-bit emulation), so the $1 build's programs cannot run here"
}

# A value the preset sets, as `cmake --preset <name> -N` lists it.
preset_value() {
  sed -n "s/^  $2\(:[A-Z]*\)\{0,1\}=\"\(.*\)\"\$/\2/p" <<<"$1"
}

# Takes the Wine prefix, its architecture and the install folder from the preset
# (CMakePresets.json), so that the tools and ctest use the same ones.
wine_use() {
  local settings
  settings="$(cd "$ROOT" && cmake --preset "$1" -N)" || return 1
  WINEARCH="$(preset_value "$settings" WINEARCH)"
  WINEPREFIX="$(preset_value "$settings" WINEPREFIX)"
  ROVEZO_INSTALL="$(preset_value "$settings" CMAKE_INSTALL_PREFIX)"
  export WINEARCH WINEPREFIX ROVEZO_INSTALL
  if [ -z "$WINEARCH" ] || [ -z "$WINEPREFIX" ] || [ -z "$ROVEZO_INSTALL" ]; then
    echo "wine-env: preset $1 sets no WINEARCH, WINEPREFIX or install folder" >&2
    return 1
  fi
}
[ -n "${WINEPREFIX:-}" ] || if wine_preset_runs win32; then wine_use win32; else wine_use win64; fi

# Keeps one Wine server up for the current prefix during the run, so that each Wine
# process starts fast, and stops every server it started by its own means when the
# caller exits; a server that already runs for the prefix is used and left running.
# Without an X display (DISPLAY unset) the run gets a virtual one of its own, on a free
# display number, for the programs' top-level windows, shared by the prefixes of the
# run; it is stopped at the exit as well.
wine_session_prefixes=()
ROVEZO_XVFB_PID=""
wine_session_start() {
  if [ -z "${DISPLAY:-}" ]; then
    local number display
    number="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ac 3>"$number" >/dev/null 2>&1 &
    ROVEZO_XVFB_PID=$!
    trap wine_session_stop EXIT
    for _ in $(seq 1 100); do
      [ -s "$number" ] && break
      sleep 0.1
    done
    display="$(head -n1 "$number")"
    rm -f "$number"
    [ -n "$display" ] || { echo "wine-env: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$display"
  fi
  local started=0
  if wineserver -p 2>/dev/null; then
    started=1
    wine_session_prefixes+=("$WINEPREFIX")
    trap wine_session_stop EXIT
  fi
  # The first Wine call starts background processes that hold the output pipe open.
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  ((started)) || return 0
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
}
wine_session_stop() {
  local prefix
  for prefix in "${wine_session_prefixes[@]}"; do
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  done
  [ -z "$ROVEZO_XVFB_PID" ] || kill "$ROVEZO_XVFB_PID" 2>/dev/null || true
}
