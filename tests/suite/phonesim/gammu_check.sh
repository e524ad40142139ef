#!/bin/bash
# A client nobody here wrote reads the phone simulator: gammu, on the simulator's
# pseudo-terminal, must find the identity, both phonebook memories and the SMS that the
# phone file holds.
#   gammu_check.sh <source folder> <phone file> <port number>
set -euo pipefail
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
expect identify "DREXLIN|356938035643809|N970" \
  "$(awk -F' *: ' '/^Manufacturer/{m=$2} /^IMEI/{i=$2} /^Model/{o=$2} END{sub(/.*\(/,"",o); sub(/\)/,"",o); print m "|" i "|" o}' "$work/identify")"

for memory in ME SM; do
  want=$(awk -F'|' -v m="$memory" '$1=="contact" && $2==m {print $3 "|" $5 "|" $6}' "$phone_src")
  found=$(run_gammu getallmemory "$memory" | awk -v m="$memory" '
    $0 ~ "^Memory " m ", Location " {split($0, a, "Location "); loc=a[2]}
    /^General number/ {sub(/^[^"]*"/, ""); sub(/"$/, ""); num=$0}
    /^Name/ {sub(/^[^"]*"/, ""); sub(/"$/, ""); print loc "|" $0 "|" num}')
  expect "getallmemory $memory" "$want" "$found"
done

# Numbers as dialling digits (a PDU carries no blanks), received messages with their time
# stamp; gammu shows no number for a message not yet sent.
want=$(awk -F'|' '$1=="sms" {n=$6; gsub(/ /, "", n); if ($4=="outbox" || $4=="drafts") n="";
                            print $2 "|" n "|" $8 "|" ($4=="inbox" ? $7 : "")}' "$phone_src" | sort)
found=$(run_gammu getallsms | awk '
  /^Location / {mem = /SIM memory/ ? "SM" : "ME"; num=""; sent=""; text=""; body=0; next}
  /^Remote number/ {sub(/^[^"]*"/, ""); sub(/"$/, ""); num=$0; next}
  /^Sent  / {sub(/^Sent *: */, ""); split($0, d, " +"); sent=d[2] " " d[3] " " d[5] " " d[4] " " d[6]; next}
  /^Status/ {body=1; next}
  body && NF {text = $0; print mem "|" num "|" text "|" sent; body=0}' |
  while IFS='|' read -r mem num text sent; do
    [ -n "$sent" ] && sent=$(date -u -d "$sent" '+%Y-%m-%d %H:%M')
    echo "$mem|$num|$text|$sent"
  done | sort)
expect getallsms "$want" "$found"
exit $failed
