#!/bin/bash
# Puts the phone simulator on a pseudo-terminal and maps it as a COM port of the Wine
# prefix, or takes it away again:
#
#   tools/phone-port.sh start <port number> <phone file> [simulator option...]
#   tools/phone-port.sh raw <port number> <file>   (for benchmarks: the file's bytes
#                                                  for every line received, no phone)
#   tools/phone-port.sh stop <port number>
#
# socat makes the terminal and runs the simulator under Wine on its other end; the
# prefix's dosdevices "com<n>" names the terminal. A holder keeps the terminal's
# device open, so that a client closing the port does not end the bridge. What a port
# needs lies in build/ports/com<n>; the simulator is PHONESIM_EXE (the build's own by default).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# A caller that cannot wait for this script's process (a Windows program under Wine gets
# no handle of a host process) names a file in PHONE_PORT_DONE: the exit status lands
# there once everything is done.
if [ -n "${PHONE_PORT_DONE:-}" ]; then
  report_done() { echo "$1" >"$PHONE_PORT_DONE.part" && mv "$PHONE_PORT_DONE.part" "$PHONE_PORT_DONE"; }
  trap 'report_done $?' EXIT
fi
# shellcheck source=tools/wine-env.sh
source "$ROOT/tools/wine-env.sh"

usage() { echo "usage: $0 start <port> <phone file> [option...] | raw <port> <file> | stop <port>" >&2; exit 1; }
[ $# -ge 2 ] || usage
command=$1 port=$2
[[ $port =~ ^[0-9]{1,3}$ ]] || usage
dir="$ROOT/build/ports/com$port"
link="$WINEPREFIX/dosdevices/com$port"

stop_port() {
  for f in holder.pid sim.pid socat.pid; do
    if [ -f "$dir/$f" ]; then kill "$(cat "$dir/$f")" 2>/dev/null || true; fi
  done
  rm -f "$link"
  rm -rf "$dir"
}

# socat between a new terminal and build/ports/com<n>/phone.sh, the holder, the mapping.
bridge() {
  socat "PTY,link=$dir/pty,raw,echo=0" "EXEC:$dir/phone.sh,pipes" </dev/null >/dev/null 2>"$dir/socat.log" &
  echo $! > "$dir/socat.pid"
  for _ in $(seq 100); do [ -e "$dir/pty" ] && break; sleep 0.05; done
  pty=$(readlink -f "$dir/pty")
  [ -c "$pty" ] || { echo "$0: socat made no terminal, or its other end ended at once" >&2; stop_port; exit 1; }
  # The holder takes the terminal as the controlling one of a session of its own, so that
  # no other program that opens it later (Wine's server) gets the hang-up when it closes.
  # shellcheck disable=SC2016 # $1 is the inner shell's
  setsid bash -c 'exec sleep 2147483647 <>"$1"' holder "$pty" >/dev/null 2>&1 &
  echo $! > "$dir/holder.pid"
  ln -sfn "$pty" "$link"
}

case $command in
start)
  [ $# -ge 3 ] || usage
  phone=$(readlink -f "$3"); shift 3
  exe=$(readlink -f "${PHONESIM_EXE:-$ROOT/build/win32/bin/PhoneSimulator.exe}")
  if [ ! -f "$phone" ] || [ ! -f "$exe" ]; then echo "$0: no phone file $phone or simulator $exe" >&2; exit 1; fi
  stop_port
  mkdir -p "$dir"
  winpath() { printf 'Z:%s' "${1//\//\\}"; }
  {
    echo '#!/bin/bash'
    echo "echo \$\$ > $(printf %q "$dir/sim.pid")"
    printf 'exec wine %q %q' "$exe" "$(winpath "$phone")"
    (($#)) && printf ' %q' "$@"
    echo ' 2>/dev/null'
  } > "$dir/phone.sh"
  chmod +x "$dir/phone.sh"
  bridge
  # The simulator starts under Wine: ready once "AT" gets "OK".
  for _ in $(seq 40); do
    # shellcheck disable=SC2016 # $1 is the inner shell's
    if timeout 0.5 bash -c 'exec 3<>"$1"; printf "AT\r" >&3; grep -q -m1 -a OK <&3' probe "$pty"; then exit 0; fi
  done
  echo "$0: the simulator does not answer on $pty" >&2
  exit 1
  ;;
raw)
  [ $# -eq 3 ] || usage
  bytes=$(readlink -f "$3")
  [ -f "$bytes" ] || { echo "$0: no file $bytes" >&2; exit 1; }
  stop_port
  mkdir -p "$dir"
  {
    echo '#!/bin/bash'
    echo "echo \$\$ > $(printf %q "$dir/sim.pid")"
    printf 'while IFS= read -r -d $%s _; do cat %q; done\n' "'\\r'" "$bytes"
  } > "$dir/phone.sh"
  chmod +x "$dir/phone.sh"
  bridge
  ;;
stop)
  stop_port
  ;;
*)
  usage
  ;;
esac
