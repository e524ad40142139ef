#!/bin/bash
# shellcheck disable=SC2034 # failed is read by the scripts that source this one
# What the gammu checks share: the simulator on a port of the check's own over a copy of
# the phone file ($work/phone), gammu's configuration, a run of gammu, and the check of
# one expectation ($failed turns 1 when one fails).
#   source gammu_common.sh <source folder> <phone file> <port number>
ROOT=$1 phone_src=$2 port=$3
work=$(mktemp -d)
trap '"$ROOT/tools/phone-port.sh" stop "$port"; rm -rf "$work"' EXIT
cp "$phone_src" "$work/phone"
"$ROOT/tools/phone-port.sh" start "$port" "$work/phone" /MAKER:DREXLIN /MODEL:N970 /SN:356938035643809
printf '[gammu]\ndevice = %s\nconnection = at\n' "$ROOT/build/ports/com$port/pty" > "$work/gammurc"
run_gammu() { timeout 60 gammu -c "$work/gammurc" "$@" 2>&1; }
failed=0
expect() {  # <what> <expected> <found>
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; diff <(echo "$2") <(echo "$3") || true; failed=1
  else
    echo "ok: $1"
  fi
}

# The simulator starts under Wine: wait until it answers.
for _ in $(seq 60); do run_gammu identify > "$work/identify" && break; sleep 0.5; done
