#!/bin/bash
# A PNG screenshot of the demo's window mode: the demo runs its scenario in a real
# top-level window on a virtual X display (Xvfb) and the picture is taken once the
# scenario is over. Usage: tools/screenshot.sh [output.png] (default build/demo-window.png)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(realpath -m "${1:-$ROOT/build/demo-window.png}")"
"$ROOT/tools/setup.sh"
(source "$ROOT/tools/wine-env.sh" && wine_session_start && "$ROOT/tools/build.sh" >/dev/null)
# wine-env.sh in the subshell above only defaults ROOT, which is set already.
# shellcheck disable=SC2031
cd "$ROOT/build/install/bin"
LOG="$(mktemp)"
trap 'rm -f "$LOG"' EXIT
# shellcheck disable=SC2031
export ROOT OUT LOG
# The whole Wine session runs on the virtual display, its desktop process included.
# shellcheck disable=SC2016 # the inner shell expands the variables
xvfb-run -a -s "-screen 0 960x680x24" bash -c '
  source "$ROOT/tools/wine-env.sh"
  wine_session_start
  wine Demo.exe /WINDOW /HOLD:20000 >"$LOG" 2>&1 &
  demo=$!
  for _ in $(seq 1 900); do
    grep -q "the window shows the phone" "$LOG" && break
    kill -0 "$demo" 2>/dev/null || break
    sleep 0.2
  done
  grep -q "the window shows the phone" "$LOG" || { cat "$LOG"; echo "screenshot: the demo did not show its window" >&2; exit 1; }
  sleep 1
  import -window root "$OUT"
  wait "$demo"'
echo "screenshot: $OUT"
