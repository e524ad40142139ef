#!/bin/bash
# A PNG screenshot of the demo's window mode: the demo runs its scenario in a real
# top-level window on a virtual X display (Xvfb) and the picture is taken once the
# scenario is over. Usage: tools/screenshot.sh [output.png] (default build/demo-window.png)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(realpath -m "${1:-$ROOT/build/demo-window.png}")"
"$ROOT/tools/setup.sh"
source "$ROOT/tools/wine-env.sh"
preset=win32
if ! wine_preset_runs "$preset"; then
  preset=win64
  "$ROOT/tools/setup.sh" "$preset"
  wine_use "$preset"
fi
unset DISPLAY
wine_session_start
"$ROOT/tools/build.sh" "$preset" >/dev/null
cd "$ROVEZO_INSTALL/bin"
LOG="$(mktemp)"
wine Demo.exe /WINDOW /HOLD:20000 >"$LOG" 2>&1 &
demo=$!
for _ in $(seq 1 900); do
  grep -q "the window shows the phone" "$LOG" && break
  kill -0 "$demo" 2>/dev/null || break
  sleep 0.2
done
grep -q "the window shows the phone" "$LOG" || { cat "$LOG"; rm -f "$LOG"; echo "screenshot: the demo did not show its window" >&2; exit 1; }
rm -f "$LOG"
sleep 1
import -display "$DISPLAY" -window root -trim +repage "$OUT"
wait "$demo" || true
echo "screenshot: $OUT"
