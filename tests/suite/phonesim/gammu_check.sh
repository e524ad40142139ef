#!/bin/bash
# shellcheck disable=SC2154 # work, phone_src and failed are set by gammu_common.sh
# A client nobody here wrote reads the phone simulator: gammu, on the simulator's
# pseudo-terminal, must find the identity, both phonebook memories and the SMS that the
# phone file holds.
#   gammu_check.sh <source folder> <phone file> <port number>
set -euo pipefail
# shellcheck source=tests/suite/phonesim/gammu_common.sh
source "$(dirname "$0")/gammu_common.sh" "$@"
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
